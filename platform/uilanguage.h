#pragma once

// The suite's programs speak German whatever the host's locale: numbers, dates and type
// names in German, and the texts Qt itself draws (key names such as "Strg+O", the standard
// context menus of edit fields, button texts) from Qt's own German translation.

#include <QByteArray>
#include <QString>

namespace lum {

// Makes German (Germany) the default locale. Call once the application object exists and
// before any window is made.
void useGermanLocale();

// Qt's German texts, read whole (so that a medium taken out later cannot take them away),
// from the "translations" folder of runtimeFolder (a program's own runtime beside it) or
// else from Qt's own translations folder; empty when neither holds them. Any thread.
QByteArray readQtGermanTexts(const QString &runtimeFolder = QString());
// Installs texts read by readQtGermanTexts (main thread). Returns false for empty or broken
// texts; the texts Qt draws then stay as Qt wrote them. Installing a second time does nothing.
bool installQtGermanTexts(QByteArray texts);
// Both at once.
bool installQtGermanTexts();

} // namespace lum
