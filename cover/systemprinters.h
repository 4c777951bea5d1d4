#pragma once

#include <memory>

#include "cover/coversettings.h"

class QPrinter;

namespace lum {

// The system's printers and the one printer object that every print and the printer setup
// use (the current printer). Starts on the system's default printer.
class SystemPrinters : public PrinterDirectory {
public:
    SystemPrinters();
    ~SystemPrinters() override;

    QStringList printerNames() const override;
    QString currentPrinter() const override;
    void setCurrentPrinter(const QString &name) override;

    QPrinter &printer() { return *m_printer; }

private:
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace lum
