#include "DbCollation.h"
#include "DbInternal.h"

#include <QCollator>
#include <QCryptographicHash>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QMutex>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

namespace db {

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

char32_t nextCodePoint(QStringView s, qsizetype& i)
{
    const char16_t c = s[i].unicode();
    ++i;
    if (QChar::isHighSurrogate(c) && i < s.size() && QChar::isLowSurrogate(s[i].unicode()))
        return QChar::surrogateToUcs4(c, s[i++].unicode());
    return c;
}

char16_t asciiFolded(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

int binaryCompare(QStringView a, QStringView b)
{
    return sign(a.compare(b, Qt::CaseSensitive));
}

QCollator makeSlovakCollator()
{
    return QCollator(QLocale(QStringLiteral("sk_SK")));
}

// --- the table ordering ---

struct Element {
    qint64 primary;
    char32_t secondary; // the accent, 0 for none
    int tertiary;       // case
};

constexpr qint64 kSymbols = 0;
constexpr qint64 kDigits = 0x200000;
constexpr qint64 kLetters = 0x300000;
constexpr qint64 kOtherLetters = 0x400000;

const QHash<char32_t, int>& letterRanks()
{
    static const QHash<char32_t, int> ranks = [] {
        QHash<char32_t, int> r;
        const QStringList letters =
            QStringLiteral("a ä b c č d e f g h ch i j k l m n o ô p q r ř s š t u v w x y z ž").split(QLatin1Char(' '));
        for (int i = 0; i < letters.size(); ++i) {
            // "ch" is kept under 0x110000, just past the last code point.
            const QString& l = letters[i];
            r.insert(l.size() == 1 ? char32_t(l[0].unicode()) : char32_t(0x110000), i);
        }
        return r;
    }();
    return ranks;
}

// The base letter and first accent of a character without its own place in the alphabet.
void decompose(char32_t c, char32_t& base, char32_t& accent)
{
    base = c;
    accent = 0;
    for (int guard = 0; guard < 4 && QChar::decompositionTag(base) == QChar::Canonical; ++guard) {
        const QString d = QChar::decomposition(base);
        if (d.isEmpty())
            break;
        qsizetype i = 0;
        const char32_t first = nextCodePoint(d, i);
        if (i < d.size())
            accent = nextCodePoint(d, i);
        base = first;
    }
}

QList<Element> elements(QStringView s)
{
    const auto& ranks = letterRanks();
    QList<Element> out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        const char32_t c = nextCodePoint(s, i);
        const char32_t lower = QChar::toLower(c);
        const int upper = lower != c ? 1 : 0;
        if (lower == U'c' && i < s.size()) {
            qsizetype j = i;
            const char32_t h = nextCodePoint(s, j);
            if (QChar::toLower(h) == U'h') {
                const int hUpper = QChar::toLower(h) != h ? 1 : 0;
                out.append({kLetters + ranks.value(0x110000), 0, upper * 2 + hUpper});
                i = j;
                continue;
            }
        }
        if (auto it = ranks.constFind(lower); it != ranks.constEnd()) {
            out.append({kLetters + it.value(), 0, upper});
            continue;
        }
        char32_t base = 0;
        char32_t accent = 0;
        decompose(lower, base, accent);
        if (auto it = ranks.constFind(base); it != ranks.constEnd() && base != lower) {
            out.append({kLetters + it.value(), accent, upper});
        } else if (QChar::isDigit(c)) {
            out.append({kDigits + QChar::digitValue(c), 0, 0});
        } else if (QChar::isLetter(c)) {
            out.append({kOtherLetters + base, accent, upper});
        } else {
            out.append({kSymbols + c, 0, 0});
        }
    }
    return out;
}

template <typename Key>
int compareLevel(const QList<Element>& a, const QList<Element>& b, Key key)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = key(a[i]);
        const auto y = key(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// --- the ordering key ---
//
// A code is a sequence of up to n letter classes, a class being the characters
// of one primary weight ("a", "á", "A" and "Á" are one class, "ä" is another).
// R(code) is the text of the classes' representatives, their smallest
// characters. The key of a text is the largest code whose R is not after the
// text. As a text grows in the order, the codes not after it can only grow in
// number, so the key never goes down: it is monotone whatever the comparison.
// For a text of known characters the largest code is simply the classes of its
// first n letters; past the first character the classes do not know, the code
// is found by comparing R of candidate codes with the text, one letter at a
// time. Codes are numbered in their order, in base (number of classes + 1).
class KeyMaker {
public:
    using Compare = int (*)(QStringView, QStringView);

    explicit KeyMaker(Compare compare)
        : compare_(compare)
    {
        usable_ = build();
    }

    qint64 key(QStringView text) const
    {
        if (!usable_)
            return 0;
        Codes codes;
        Utf16Reader reader(text);
        if (!knownCodes(reader, codes))
            compareCodes(text, codes);
        return value(codes);
    }

    qint64 keyUtf8(const char* utf8, qsizetype bytes) const
    {
        if (!usable_)
            return 0;
        Codes codes;
        Utf8Reader reader(utf8, bytes);
        if (!knownCodes(reader, codes)) {
            const detail::SqliteUtf16Text text(utf8, bytes);
            compareCodes(text.view(), codes);
        }
        return value(codes);
    }

private:
    static constexpr int kMaxLength = 16;
    static constexpr char32_t kEnd = 0xffffffff;
    static constexpr char32_t kIllFormed = 0xfffffffe;

    struct Codes {
        int code[kMaxLength];
        int count = 0;
    };

    class Utf16Reader {
    public:
        explicit Utf16Reader(QStringView text) : text_(text) {}
        char32_t next()
        {
            return i_ < text_.size() ? char32_t(text_[i_++].unicode()) : kEnd; // a surrogate is no known character
        }

    private:
        QStringView text_;
        qsizetype i_ = 0;
    };

    // Well-formed UTF-8 only: anything SQLite's conversion would read in its
    // own way (a continuation byte too many, an overlong form) is ill-formed
    // here and goes to the comparisons, which see SQLite's UTF-16.
    class Utf8Reader {
    public:
        Utf8Reader(const char* utf8, qsizetype bytes)
            : s_(reinterpret_cast<const unsigned char*>(utf8)), n_(bytes)
        {
        }
        char32_t next()
        {
            if (i_ >= n_)
                return kEnd;
            const unsigned char b = s_[i_];
            char32_t c = b;
            int length = 1;
            if (b >= 0xc2 && b <= 0xdf) {
                length = 2;
                c = b & 0x1f;
            } else if (b >= 0xe0 && b <= 0xef) {
                length = 3;
                c = b & 0x0f;
            } else if (b >= 0x80) {
                return kIllFormed;
            }
            if (i_ + length > n_)
                return kIllFormed;
            for (int k = 1; k < length; ++k) {
                if ((s_[i_ + k] & 0xc0) != 0x80)
                    return kIllFormed;
                c = (c << 6) | (s_[i_ + k] & 0x3f);
            }
            if ((length == 3 && c < 0x800) || (i_ + length < n_ && (s_[i_ + length] & 0xc0) == 0x80))
                return kIllFormed;
            i_ += length;
            return c;
        }

    private:
        const unsigned char* s_;
        qsizetype n_;
        qsizetype i_ = 0;
    };

    // Primary weight of x below that of y (single letters, or "ch").
    bool primaryBelow(const QString& x, const QString& y) const
    {
        return compare_(x + QLatin1Char('z'), y) < 0;
    }

    bool samePrimary(const QString& x, const QString& y) const
    {
        return !primaryBelow(x, y) && !primaryBelow(y, x);
    }

    static QStringList candidates()
    {
        QStringList out;
        for (char16_t c = 0x20; c < 0x7f; ++c)
            if (c < u'A' || c > u'Z')
                out << QString(QChar(c));
        // Lower-case letters of Latin-1 and Latin Extended-A made of a letter and one accent.
        for (char16_t c = 0xc0; c < 0x180; ++c) {
            if (!QChar::isLower(c) || QChar::decompositionTag(c) != QChar::Canonical)
                continue;
            const QString d = QChar::decomposition(c);
            if (d.size() == 2 && d[0] >= u'a' && d[0] <= u'z' && d[1].category() == QChar::Mark_NonSpacing)
                out << QString(QChar(c));
        }
        // Punctuation met in names and texts.
        for (char16_t c : {u'\u00a7', u'\u00ab', u'\u00b0', u'\u00bb', u'\u2013', u'\u2014', u'\u2018', u'\u2019',
                           u'\u201a', u'\u201c', u'\u201d', u'\u201e', u'\u20ac'})
            if (QChar::decompositionTag(c) == QChar::NoDecomposition)
                out << QString(QChar(c));
        return out;
    }

    // The classes and which characters belong to them, as the comparison
    // orders the candidates; false when it does not order them as classes.
    bool build()
    {
        QStringList letters = candidates();
        digraph_ = primaryBelow(QStringLiteral("h"), QStringLiteral("ch"))
                   && primaryBelow(QStringLiteral("ch"), QStringLiteral("i"));
        if (digraph_)
            letters << QStringLiteral("ch");
        std::stable_sort(letters.begin(), letters.end(),
                         [this](const QString& a, const QString& b) { return primaryBelow(a, b); });
        QList<QStringList> classes;
        for (const QString& l : std::as_const(letters)) {
            if (!classes.isEmpty() && !primaryBelow(classes.last().first(), l)) {
                if (!samePrimary(classes.last().first(), l))
                    return false;
                classes.last() << l;
            } else {
                classes.append(QStringList{l});
            }
        }
        // Code 0 ends a code; the classes are 1 to count.
        representatives_ = QStringList{QString()};
        classOf_.assign(0x2100, -1);
        for (const QStringList& members : std::as_const(classes)) {
            const int code = int(representatives_.size());
            QString smallest = members.first();
            for (const QString& m : members)
                if (compare_(m, smallest) < 0)
                    smallest = m;
            representatives_ << smallest;
            for (const QString& m : members) {
                if (m.size() != 1)
                    continue;
                classOf_[m[0].unicode()] = qint16(code);
                const char16_t upper = QChar::toUpper(m[0].unicode());
                if (upper != m[0].unicode() && upper < classOf_.size() && samePrimary(QString(QChar(upper)), m))
                    classOf_[upper] = qint16(code);
            }
        }
        classes_ = int(representatives_.size()) - 1;
        if (classes_ < 2 || classes_ > 0x7fff)
            return false;
        cCode_ = classOf_[u'c'];
        hCode_ = classOf_[u'h'];
        if (digraph_ && (cCode_ <= 0 || hCode_ <= 0 || cCode_ == hCode_))
            return false;
        if (digraph_) {
            const int ch = classOf(U'c') >= 0 ? int(representatives_.indexOf(QStringLiteral("ch"))) : -1;
            const QString forms[4] = {QStringLiteral("ch"), QStringLiteral("cH"), QStringLiteral("Ch"),
                                      QStringLiteral("CH")};
            for (int i = 0; i < 4; ++i)
                digraphCode_[i] = ch > 0 && samePrimary(forms[i], QStringLiteral("ch")) ? ch : -1;
        }
        // As many letters as the codes of all lengths up to it keep below 2^62.
        base_ = classes_ + 1;
        length_ = 0;
        qint64 span = 1;
        while (length_ < kMaxLength && span <= (qint64(1) << 62) / base_) {
            span *= base_;
            ++length_;
        }
        return length_ > 0;
    }

    int classOf(char32_t c) const
    {
        return c < classOf_.size() ? classOf_[c] : -1;
    }

    // The codes of the text's first letters while they are known characters,
    // each followed by a known character or the end (anything else might join
    // the letter before it, as a combining accent does). True when the code
    // is complete, false when the rest is for the comparisons.
    template <typename Reader>
    bool knownCodes(Reader& reader, Codes& codes) const
    {
        char32_t c = reader.next();
        while (codes.count < length_) {
            if (c == kEnd)
                return true;
            int code = classOf(c);
            if (code < 0)
                return false;
            char32_t next = reader.next();
            if (digraph_ && code == cCode_ && classOf(next) == hCode_) {
                // "ch" in any case is one letter; a c or h with an accent may
                // or may not join, so the comparisons decide.
                const bool plain = (c == U'c' || c == U'C') && (next == U'h' || next == U'H');
                code = plain ? digraphCode_[(c == U'C' ? 2 : 0) + (next == U'H' ? 1 : 0)] : -1;
                if (code < 0)
                    return false;
                next = reader.next();
            }
            if (next != kEnd && classOf(next) < 0)
                return false;
            codes.code[codes.count++] = code;
            c = next;
        }
        return true;
    }

    // The rest of the code by comparisons: at each letter the largest class
    // whose R with the code so far is not after the text.
    void compareCodes(QStringView text, Codes& codes) const
    {
        // r is R of the code so far, a candidate's letter appended in place.
        QString r;
        r.reserve(4 * length_);
        for (int i = 0; i < codes.count; ++i)
            r += representatives_[codes.code[i]];
        const auto notAfter = [&](int code) {
            const qsizetype size = r.size();
            r += representatives_[code];
            const bool result = compare_(r, text) <= 0;
            r.truncate(size);
            return result;
        };
        while (codes.count < length_) {
            // "c" then "h" would read as "ch": that code has no R.
            const bool afterC = digraph_ && codes.count > 0 && codes.code[codes.count - 1] == cCode_;
            const auto at = [&](int i) { return afterC && i >= hCode_ ? i + 1 : i; };
            const int count = afterC ? classes_ - 1 : classes_;
            int found = 0;
            if (notAfter(at(count))) {
                found = at(count);
            } else {
                int lo = 1; // candidates at(lo) .. at(hi) not yet decided
                int hi = count - 1;
                while (lo <= hi) {
                    const int mid = lo + (hi - lo) / 2;
                    if (notAfter(at(mid))) {
                        found = at(mid);
                        lo = mid + 1;
                    } else {
                        hi = mid - 1;
                    }
                }
            }
            if (found == 0)
                return;
            codes.code[codes.count++] = found;
            r += representatives_[found];
            if (found == classes_ && codes.count < length_) {
                // A text past the last class (another script) takes the last
                // class in every place left: one comparison tells.
                const qsizetype size = r.size();
                for (int i = codes.count; i < length_; ++i)
                    r += representatives_[classes_];
                if (compare_(r, text) <= 0) {
                    while (codes.count < length_)
                        codes.code[codes.count++] = classes_;
                    return;
                }
                r.truncate(size);
            }
        }
    }

    qint64 value(const Codes& codes) const
    {
        qint64 v = 0;
        for (int i = 0; i < length_; ++i)
            v = v * base_ + (i < codes.count ? codes.code[i] : 0);
        return v;
    }

    Compare compare_;
    bool usable_ = false;
    bool digraph_ = false;
    int classes_ = 0;
    int base_ = 1;
    int length_ = 0;
    int cCode_ = -1;
    int hCode_ = -1;
    int digraphCode_[4] = {-1, -1, -1, -1};
    QStringList representatives_;
    std::vector<qint16> classOf_;
};

const KeyMaker& slovakKeyMaker()
{
    static const KeyMaker maker(compareSlovak);
    return maker;
}
} // namespace

int compareSlovakByTable(QStringView a, QStringView b)
{
    const QList<Element> ea = elements(a);
    const QList<Element> eb = elements(b);
    if (int r = compareLevel(ea, eb, [](const Element& e) { return e.primary; }))
        return r;
    if (int r = compareLevel(ea, eb, [](const Element& e) { return e.secondary; }))
        return r;
    if (int r = compareLevel(ea, eb, [](const Element& e) { return e.tertiary; }))
        return r;
    return binaryCompare(a, b);
}

bool localeHasSlovakOrdering()
{
    static const bool has = [] {
        const QCollator c = makeSlovakCollator();
        return c.compare(QStringLiteral("chlieb"), QStringLiteral("hora")) > 0
            && c.compare(QStringLiteral("čaj"), QStringLiteral("cesta")) > 0
            && c.compare(QStringLiteral("čaj"), QStringLiteral("dom")) < 0;
    }();
    return has;
}

int compareSlovak(QStringView a, QStringView b)
{
    if (!localeHasSlovakOrdering())
        return compareSlovakByTable(a, b);
    static QMutex mutex;
    static detail::SlovakComparer comparer;
    QMutexLocker lock(&mutex);
    return comparer.compare(a, b);
}

qint64 slovakOrderKey(QStringView text)
{
    return slovakKeyMaker().key(text);
}

int compareNoCase(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        // Shortcuts giving what the general step below gives: equal units
        // that are whole code points, and ASCII, whose only folding is A-Z.
        const char16_t p = a[i].unicode();
        const char16_t q = b[j].unicode();
        if (p == q && !QChar::isHighSurrogate(p)) {
            ++i;
            ++j;
            continue;
        }
        if (p < 0x80 && q < 0x80) {
            const char16_t x = asciiFolded(p);
            const char16_t y = asciiFolded(q);
            if (x != y)
                return x < y ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        const char32_t x = QChar::toCaseFolded(nextCodePoint(a, i));
        const char32_t y = QChar::toCaseFolded(nextCodePoint(b, j));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

bool startsWithNoCase(QStringView text, QStringView prefix)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (j < prefix.size()) {
        if (i >= text.size())
            return false;
        if (QChar::toCaseFolded(nextCodePoint(text, i)) != QChar::toCaseFolded(nextCodePoint(prefix, j)))
            return false;
    }
    return true;
}

bool likeMatches(QStringView pattern, QStringView text, char32_t escape)
{
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype starP = -1; // pattern position after the last '%'
    qsizetype starT = 0;  // text position that '%' is tried from
    for (;;) {
        if (p < pattern.size()) {
            qsizetype pNext = p;
            char32_t pc = nextCodePoint(pattern, pNext);
            bool literal = false;
            if (escape != 0 && pc == escape) {
                if (pNext >= pattern.size())
                    return false; // an escape with nothing after it matches nothing
                pc = nextCodePoint(pattern, pNext);
                literal = true;
            } else if (pc == U'%') {
                starP = pNext;
                starT = t;
                p = pNext;
                continue;
            }
            if (t < text.size()) {
                qsizetype tNext = t;
                const char32_t tc = nextCodePoint(text, tNext);
                if ((!literal && pc == U'_') || QChar::toCaseFolded(pc) == QChar::toCaseFolded(tc)) {
                    p = pNext;
                    t = tNext;
                    continue;
                }
            }
        } else if (t >= text.size()) {
            return true;
        }
        if (starP < 0 || starT >= text.size())
            return false;
        nextCodePoint(text, starT);
        t = starT;
        p = starP;
    }
}

namespace detail {

qsizetype sqliteUtf8ToUtf16(const char* utf8, qsizetype bytes, char16_t* out)
{
    // SQLite's own decoding (READ_UTF8 and WRITE_UTF16 of its utf.c), so that
    // ill-formed text compares as it did through SQLite's conversion.
    static constexpr unsigned char kLeadBits[64] = {
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
        0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00,
    };
    const auto* in = reinterpret_cast<const unsigned char*>(utf8);
    const auto* const end = in + bytes;
    char16_t* o = out;
    // ASCII eight bytes at a time: most text is.
    while (end - in >= 8) {
        quint64 word;
        std::memcpy(&word, in, 8);
        if (word & 0x8080808080808080u)
            break;
        for (int k = 0; k < 8; ++k)
            o[k] = in[k];
        in += 8;
        o += 8;
    }
    while (in < end) {
        quint32 c = *in++;
        if (c >= 0xc0) {
            c = kLeadBits[c - 0xc0];
            while (in < end && (*in & 0xc0) == 0x80)
                c = (c << 6) + (0x3f & *in++);
            if (c < 0x80 || (c & 0xfffff800) == 0xd800 || (c & 0xfffffffe) == 0xfffe)
                c = 0xfffd;
        }
        if (c <= 0xffff) {
            *o++ = char16_t(c);
        } else {
            *o++ = char16_t(0xd800 + (((c - 0x10000) >> 10) & 0x3ff));
            *o++ = char16_t(0xdc00 + (c & 0x3ff));
        }
    }
    return o - out;
}

qint64 slovakOrderKeyUtf8(const char* utf8, qsizetype bytes)
{
    return slovakKeyMaker().keyUtf8(utf8, bytes);
}

qint64 slovakOrderKeyByTable(QStringView text)
{
    static const KeyMaker maker(compareSlovakByTable);
    return maker.key(text);
}

SlovakComparer::SlovakComparer() = default;
SlovakComparer::~SlovakComparer() = default;

namespace {

bool allDigits(const char* s, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return n > 0;
}

} // namespace

int SlovakComparer::compareUtf8(const char* a, qsizetype aBytes, const char* b, qsizetype bBytes)
{
    // Equal bytes convert to equal text, which only compares equal.
    if (aBytes == bBytes && std::memcmp(a, b, size_t(aBytes)) == 0)
        return 0;
    // Document numbers are mostly digits alone, which the Slovak order (with
    // and without the locale data) takes digit by digit, a shorter one first:
    // the order of their bytes.
    if (allDigits(a, aBytes) && allDigits(b, bBytes)) {
        const int c = std::memcmp(a, b, size_t(std::min(aBytes, bBytes)));
        return c != 0 ? (c < 0 ? -1 : 1) : (aBytes < bBytes ? -1 : 1);
    }
    const SqliteUtf16Text ua(a, aBytes);
    const SqliteUtf16Text ub(b, bBytes);
    return compare(ua.view(), ub.view());
}

int SlovakComparer::compare(QStringView a, QStringView b)
{
    if (!localeHasSlovakOrdering())
        return compareSlovakByTable(a, b);
    if (!collator_)
        collator_ = std::make_unique<QCollator>(makeSlovakCollator());
    if (int r = collator_->compare(a, b))
        return sign(r);
    return binaryCompare(a, b);
}

} // namespace detail

SlovakUtf8Order::SlovakUtf8Order() : comparer_(std::make_unique<detail::SlovakComparer>()) {}
SlovakUtf8Order::~SlovakUtf8Order() = default;

int SlovakUtf8Order::compare(const char* a, qsizetype aBytes, const char* b, qsizetype bBytes)
{
    return comparer_->compareUtf8(a, aBytes, b, bBytes);
}

qint64 SlovakUtf8Order::key(const char* text, qsizetype bytes)
{
    return detail::slovakOrderKeyUtf8(text, bytes);
}

int collationVersion()
{
    static const int version = [] {
        // Bump when the ordering table or its rules change.
        QByteArray tag = "slovak-table-1;";
        tag += localeHasSlovakOrdering() ? "locale;" : "table;";
        // The order the comparisons give to a probe of words that differ in
        // the places where orderings tend to differ.
        QStringList probe = {
            QStringLiteral("cudzí"), QStringLiteral("čaj"), QStringLiteral("Čaj"), QStringLiteral("chata"),
            QStringLiteral("hora"), QStringLiteral("ihla"), QStringLiteral("ďaleko"), QStringLiteral("dom"),
            QStringLiteral("ťava"), QStringLiteral("tma"), QStringLiteral("ôsmy"), QStringLiteral("osa"),
            QStringLiteral("äno"), QStringLiteral("auto"), QStringLiteral("ŠKODA"), QStringLiteral("škoda"),
            QStringLiteral("sova"), QStringLiteral("žaba"), QStringLiteral("zima"), QStringLiteral("1a"),
            QStringLiteral("a 1"), QStringLiteral("a-1"), QStringLiteral("Ľudo"), QStringLiteral("lampa"),
            QStringLiteral("ňou"), QStringLiteral("noc"), QStringLiteral("říjen"), QStringLiteral("rok"),
        };
        std::sort(probe.begin(), probe.end(),
                  [](const QString& a, const QString& b) { return compareSlovak(a, b) < 0; });
        tag += probe.join(QLatin1Char('|')).toUtf8();
        tag += ';';
        QStringList folded = probe;
        std::sort(folded.begin(), folded.end(), [](const QString& a, const QString& b) {
            const int c = compareNoCase(a, b);
            return c != 0 ? c < 0 : a < b;
        });
        tag += folded.join(QLatin1Char('|')).toUtf8();
        const QByteArray hash = QCryptographicHash::hash(tag, QCryptographicHash::Sha256);
        const quint32 n = qFromBigEndian<quint32>(hash.constData()) & 0x7fffffffu;
        return n == 0 ? 1 : int(n);
    }();
    return version;
}

} // namespace db
