#pragma once
#include "MailSender.h"

#include <QString>
#include <QStringList>

class QWidget;

// A one-shot sender: given all values at once by setSettings, which sends at
// once and tells the result through the message service. The send runs on a
// worker under a small progress form ("Odosielanie…", "Prerušiť"), so the
// window repaints and the user can stop it.
class CSendCustomEmail {
public:
    explicit CSendCustomEmail(QWidget* owner = nullptr);

    // The account's port and CA file (ours), before setSettings; 587 and the
    // system's certificates when not set.
    void setConnection(int port, const QString& caFile);

    // Sends; true when the mail was sent. "Email bol úspešne odoslaný!" or
    // "ERROR: " and the failure are shown. A login the server refuses
    // forgets the password kept for (host, user).
    bool setSettings(const QString& parHost, const QString& parFrom, const QString& parTo,
                     const QString& parSubject, const QString& parAttachment, const QString& parUsername,
                     const QString& parPassword, const QStringList& parBody);

    // The failure of the last send; empty after a send that went.
    QString lastError() const { return lastError_; }
    bool loginRefused() const { return loginRefused_; }

    // The waits of every sender (tests shorten them).
    static void setTimeouts(int connectSeconds, int replySeconds);

private:
    bool odoslat();

    QWidget* owner_;
    QString globHost;
    QString globFrom;
    QString globTo;
    QString globSubject;
    QString globAttachment;
    QStringList globBody;
    int globPort = 587;
    QString globUsername;
    QString globPassword;
    QString globCaFile;
    QString lastError_;
    bool loginRefused_ = false;
};
