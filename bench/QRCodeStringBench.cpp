// The payment QR strings of a batch print: 10,000 invoices through
// GetQrCodStr (the checks of every value, the record, CRC-32, raw LZMA1,
// base32hex and the strict read-back of each string), against the bare steps
// on the same records (CRC-32, a re-initialised raw LZMA1 encoder, base32hex),
// both measured in one run.
//
//   ratio       GetQrCodStr time / bare steps time (goal: at most 2)
//   full_us, bare_us   the two sides per string
#include "QRCodeStringU.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <lzma.h>
#include <zlib.h>

#include <stdexcept>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr int kInvoices = 10000;

struct Invoice {
    QString iban, bic, sum, vs, ks, ss, name;
    QByteArray record; // the record the string carries, for the bare steps
};

const std::vector<Invoice>& invoices()
{
    static const std::vector<Invoice> list = [] {
        std::vector<Invoice> out;
        out.reserve(kInvoices);
        for (int i = 0; i < kInvoices; ++i) {
            Invoice v;
            v.iban = QStringLiteral("SK3112000000198742637541");
            v.bic = QStringLiteral("TATRSKBX");
            v.sum = QString::number(100 + i % 9000) + QStringLiteral(".") + QString::number(11 + (i % 9) * 10 + i % 7);
            v.vs = QString::number(2025000000 + i);
            v.ks = QStringLiteral("0308");
            v.ss = QString();
            v.name = QStringLiteral("Stavebná firma Žilina, s.r.o.");
            // The record as the builder makes it (the amount text is the same:
            // two decimals, the last never 0).
            v.record = QStringList{QString(), "1", "1", v.sum, "EUR", QString(), v.vs, v.ks, v.ss, QString(),
                                   QString(), "1", v.iban, v.bic, "0", "0", v.name, QString(), QString()}
                           .join(QLatin1Char('\t'))
                           .toUtf8();
            out.push_back(v);
        }
        return out;
    }();
    return list;
}

// The bare steps: CRC-32, one raw LZMA1 encoder made again per record, base32hex.
struct Bare {
    lzma_stream strm = LZMA_STREAM_INIT;
    lzma_options_lzma options{};
    QByteArray out = QByteArray(4096, Qt::Uninitialized);

    Bare()
    {
        lzma_lzma_preset(&options, 5);
        options.dict_size = 1u << 17;
        options.lc = 3;
        options.lp = 0;
        options.pb = 2;
        options.nice_len = 32;
        options.mf = LZMA_MF_BT4;
        options.ext_flags = 0;
    }
    ~Bare() { lzma_end(&strm); }

    QString run(const QByteArray& record)
    {
        const quint32 crc = quint32(crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(record.data()),
                                            z_size_t(record.size())));
        QByteArray input;
        input.reserve(record.size() + 4);
        for (int i = 0; i < 4; ++i)
            input += char((crc >> (8 * i)) & 0xFF);
        input += record;
        const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
        if (lzma_raw_encoder(&strm, filters) != LZMA_OK)
            throw std::runtime_error("lzma");
        strm.next_in = reinterpret_cast<const uint8_t*>(input.data());
        strm.avail_in = size_t(input.size());
        strm.next_out = reinterpret_cast<uint8_t*>(out.data()) + 4;
        strm.avail_out = size_t(out.size() - 4);
        if (lzma_code(&strm, LZMA_FINISH) != LZMA_STREAM_END)
            throw std::runtime_error("lzma");
        out[0] = 0;
        out[1] = 0;
        out[2] = char(input.size() & 0xFF);
        out[3] = char(input.size() >> 8);
        return paybysquare::toBase32Hex(QByteArrayView(out.constData(), qsizetype(strm.total_out) + 4));
    }
};

qint64 fullRun(QRCodeCollector& reports)
{
    QElapsedTimer timer;
    timer.start();
    qint64 chars = 0;
    for (const Invoice& v : invoices())
        chars += GetQrCodStr(v.iban, v.bic, v.sum, QString(), v.vs, v.ks, v.ss, QString(), v.name, QString(),
                             QString(), &reports)
                     .size();
    const qint64 ns = timer.nsecsElapsed();
    if (!reports.messages.isEmpty() || chars == 0)
        throw std::runtime_error("a string was refused");
    benchmark::DoNotOptimize(chars);
    return ns;
}

qint64 bareRun(Bare& bare)
{
    QElapsedTimer timer;
    timer.start();
    qint64 chars = 0;
    for (const Invoice& v : invoices())
        chars += bare.run(v.record).size();
    benchmark::DoNotOptimize(chars);
    return timer.nsecsElapsed();
}

void BM_QRCodeStringToBareStepsRatio(benchmark::State& state)
{
    invoices();
    QRCodeCollector reports;
    Bare bare;
    // Both sides decode the same text: the strings must agree.
    {
        const Invoice& v = invoices().front();
        const auto a = paybysquare::decode(GetQrCodStr(v.iban, v.bic, v.sum, QString(), v.vs, v.ks, v.ss, QString(),
                                                       v.name, QString(), QString(), &reports));
        const auto b = paybysquare::decode(bare.run(v.record));
        if (!a || !b || a->record != b->record || a->record != v.record)
            throw std::runtime_error("the two sides make different records");
    }
    qint64 fullNs = 0;
    qint64 bareNs = 0;
    for (auto _ : state) {
        bareNs += bareRun(bare);
        fullNs += fullRun(reports);
    }
    const double strings = double(state.iterations()) * kInvoices;
    state.counters["full_us"] = double(fullNs) / 1e3 / strings;
    state.counters["bare_us"] = double(bareNs) / 1e3 / strings;
    state.counters["ratio"] = bareNs > 0 ? double(fullNs) / double(bareNs) : 0.0;
}
BENCHMARK(BM_QRCodeStringToBareStepsRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
