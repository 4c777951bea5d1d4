/*
 * Lists the printers through QPrinterInfo and keeps the current choice inside one QPrinter.
 */
#include "cover/systemprinters.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace lum {

SystemPrinters::SystemPrinters() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
}

// Defined here because unique_ptr needs the complete QPrinter to delete it, and the header only
// declares it.
SystemPrinters::~SystemPrinters() = default;

QStringList SystemPrinters::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrinters::currentPrinter() const
{
    return m_printer->printerName();
}

void SystemPrinters::setCurrentPrinter(const QString &name)
{
    m_printer->setPrinterName(name);
}

} // namespace lum
