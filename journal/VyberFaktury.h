#pragma once
#include <QString>

// The invoice-book picker (TFVybratZKnihaFaktur) belongs to the invoice
// module, which opens the journal; the journal opens it by name through
// ui::FormOpeners. Until it is registered the journal's invoice branches do
// nothing.
namespace vyberfaktury {

inline const QString kFormular = QStringLiteral("TFVybratZKnihaFaktur");

// args: the book ("50" to "53"), the current document ID and the filter
// "( Zalohova = False)"; no args when the side's mark is none of the four
// (the picker then opens without a preset). A fourth arg, when given, lists
// the IDs the picker may show ("12,15"; empty: none).
// The result: the chosen invoice's variable symbol (empty or missing:
// nothing chosen), its ID and its totals with and without VAT (numbers).
inline constexpr const char* kVarSymb = "VarSymb";
inline constexpr const char* kID = "ID";
inline constexpr const char* kSumSDph = "SumSDph";
inline constexpr const char* kSumBezDph = "SumBezDph";

} // namespace vyberfaktury
