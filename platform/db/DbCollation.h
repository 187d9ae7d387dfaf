#pragma once
#include <QString>
#include <QStringView>

#include <memory>

// The text comparisons behind the SQL collations SLOVAK and NOCASE_SK and the
// Unicode-aware LIKE that every connection gets. Usable from C++ as well, so
// that lists sorted in code agree with ORDER BY.
namespace db {

// Slovak order of the locale data (ICU through QCollator, sk_SK) when it gives
// a Slovak ordering, otherwise compareSlovakByTable. Strings the ordering
// takes as equal are ordered by their code units, so only equal strings give 0.
// Thread-safe.
int compareSlovak(QStringView a, QStringView b);

// Slovak order without locale data: letters a ä b c č d e f g h ch i j k l m n
// o ô p q r ř s š t u v w x y z ž (the other accented letters sort as their base
// letter, the accent deciding only between otherwise equal words), lower case
// before upper case, spaces and punctuation before digits before letters.
// Equal strings only give 0.
int compareSlovakByTable(QStringView a, QStringView b);

// True when the locale data gives a Slovak ordering ("ch" after "h", "č" after
// "c"); compareSlovak then uses it.
bool localeHasSlovakOrdering();

// Case-insensitive comparison for all of Unicode: the code points after case
// folding ("ŠKODA" equals "škoda").
int compareNoCase(QStringView a, QStringView b);

// True when text begins with prefix, code point by code point after case
// folding: what likeMatches gives for the prefix with its wildcards escaped
// and '%' after it (db::Condition::likePattern with escape '\').
bool startsWithNoCase(QStringView text, QStringView prefix);

// SQL LIKE with Unicode case folding: '%' any run, '_' one character, `escape`
// (0 for none) makes the next pattern character literal.
bool likeMatches(QStringView pattern, QStringView text, char32_t escape = 0);

// An integer that orders texts as compareSlovak does as far as their first
// letters go: compareSlovak(a, b) < 0 implies slovakOrderKey(a) <=
// slovakOrderKey(b). Texts whose keys tie are left to the comparison, so an
// index on (SLOVAK_KEY(x), x) has the order of x COLLATE SLOVAK while building
// it compares integers for nearly every pair of rows. Non-negative; 0 for the
// empty text. Thread-safe.
qint64 slovakOrderKey(QStringView text);

namespace detail {
class SlovakComparer;
}

// The SLOVAK collation of our connections over two UTF-8 texts as SQLite
// holds them in a UTF-8 database: what ORDER BY x COLLATE SLOVAK compares.
// One per thread (it keeps its collator).
class SlovakUtf8Order {
public:
    SlovakUtf8Order();
    ~SlovakUtf8Order();
    SlovakUtf8Order(const SlovakUtf8Order&) = delete;
    SlovakUtf8Order& operator=(const SlovakUtf8Order&) = delete;

    int compare(const char* a, qsizetype aBytes, const char* b, qsizetype bBytes);
    // What SLOVAK_KEY gives for the text under that collation.
    static qint64 key(const char* text, qsizetype bytes);

private:
    std::unique_ptr<detail::SlovakComparer> comparer_;
};

// A number that changes whenever the orderings above may order text
// differently (another implementation, other locale data). Indexes built under
// another number must be rebuilt before they are trusted. Positive, stable
// within a run.
int collationVersion();

} // namespace db
