#pragma once

// The suite's demo, made from nothing: pictures drawn here, so that it needs no files from
// anywhere. A demo disc for the viewer, the same content as a finished project in the
// creator's store, and a front and a back picture for the cover designer.

#include <QString>

namespace lum {

// Fills folder with the disc's content: two picture series, other files, an information
// picture and text, and the Lumerando.dat that ties them together. Files of an earlier demo
// in the folder are replaced; nothing else there is touched.
bool makeDemoDisc(const QString &folder, QString *error);

// The project's name in the creator's store.
QString demoProjectName();

enum class DemoProjectResult { Made, Kept, Failed };

// Puts the demo as a finished project into the store: the disc's content and the viewer
// with its runtime folder from viewerFolder, as the creator's finishing leaves them. A
// project of that name that already holds Lumerando.dat keeps its content (it may hold
// what the user did in the creator since); only its viewer is brought up to date. A folder
// of that name that holds something else is left alone and the result is Failed.
DemoProjectResult makeDemoProject(const QString &store, const QString &viewerFolder, QString *error);

// The cover designer's two pictures in folder: "Vorderseite.jpg", square, for the front
// slot, and "Rueckseite.jpg", in the shape of a case's back inlay with its two spines,
// for the back slot.
bool makeCoverPictures(const QString &folder, QString *error);
QString coverFrontName();
QString coverBackName();

} // namespace lum
