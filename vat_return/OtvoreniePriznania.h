#pragma once

class QWidget;

namespace dpdph {

// Opens "Daňové priznanie" of 2021 to June 2025 (od07 false) or of the
// layout from July 2025 (od07 true). When the user chooses a period that the
// other of the two layouts files (2025 holds both), the form closes and that
// layout opens with the period, as often as the user asks.
void otvoritPriznanie(QWidget* owner, bool od07);

} // namespace dpdph
