#pragma once

class QApplication;

namespace velmora::ui {

// Registers the embedded fonts (Material icons, DejaVu Sans) and the French translations of
// Qt's own dialogs, and installs the print dialog for documents. Safe to call more than once.
void setupApplication(QApplication& app);

// Family name of the embedded Material icons font.
const char* iconFontFamily();

} // namespace velmora::ui
