"""SMTP server of the mail tests (aiosmtpd).

usage: smtp_test_server.py MODE FOLDER USER PASSWORD
MODE: starttls (STARTTLS required, AUTH only after it), oldtls (as starttls,
but TLS 1.0 and 1.1 only), plain (no STARTTLS offered), silent (accepts
connections and never answers).
Listens on 127.0.0.1 on a free port and writes the port to FOLDER/port when
ready. Each accepted message is saved as FOLDER/messages/NNN.json: its
envelope and the message as Python's email parses it.
"""
import asyncio
import base64
import email
import email.policy
import json
import logging
import os
import ssl
import sys
import warnings

logging.disable(logging.CRITICAL)
warnings.simplefilter("ignore")

mode, folder, user, password = sys.argv[1:5]
messages = os.path.join(folder, "messages")
os.makedirs(messages, exist_ok=True)


class Handler:
    async def handle_DATA(self, server, session, envelope):
        msg = email.message_from_bytes(envelope.original_content or envelope.content,
                                       policy=email.policy.default)
        body = msg.get_body(preferencelist=("plain",))
        saved = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": str(msg["From"]),
            "to": str(msg["To"]),
            "subject": str(msg["Subject"]),
            "date": str(msg["Date"] or ""),
            "message_id": str(msg["Message-ID"] or ""),
            "body": body.get_content().replace("\r\n", "\n") if body is not None else None,
            "attachments": [
                {
                    "filename": part.get_filename(),
                    "content_type": part.get_content_type(),
                    "data": base64.b64encode(part.get_payload(decode=True)).decode("ascii"),
                }
                for part in msg.iter_attachments()
            ],
        }
        count = len(os.listdir(messages))
        path = os.path.join(messages, "%03d.json" % count)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(saved, f, ensure_ascii=False)
        os.replace(path + ".tmp", path)
        return "250 OK"


def authenticate(server, session, envelope, mechanism, auth_data):
    from aiosmtpd.smtp import AuthResult, LoginPassword
    ok = (isinstance(auth_data, LoginPassword)
          and auth_data.login.decode() == user and auth_data.password.decode() == password)
    return AuthResult(success=ok, handled=False)


async def silent(reader, writer):
    await asyncio.sleep(3600)


async def main():
    loop = asyncio.get_running_loop()
    if mode == "silent":
        srv = await asyncio.start_server(silent, "127.0.0.1", 0)
    else:
        from aiosmtpd.smtp import SMTP
        context = None
        if mode in ("starttls", "oldtls"):
            context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
            if mode == "oldtls":
                # OpenSSL's default level refuses these versions on its own.
                context.set_ciphers("DEFAULT:@SECLEVEL=0")
                context.minimum_version = ssl.TLSVersion.TLSv1
                context.maximum_version = ssl.TLSVersion.TLSv1_1
            context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
        handler = Handler()

        def factory():
            return SMTP(handler, tls_context=context, require_starttls=context is not None,
                        auth_require_tls=context is not None, authenticator=authenticate,
                        auth_required=True, hostname="test.local")

        srv = await loop.create_server(factory, "127.0.0.1", 0)
    port = srv.sockets[0].getsockname()[1]
    with open(os.path.join(folder, "port.tmp"), "w") as f:
        f.write(str(port))
    os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
    async with srv:
        await srv.serve_forever()


asyncio.run(main())
