#pragma once

#include <QString>
#include <QUrl>

// Where downloaded installers go.
namespace velmora::update_paths {

// "velmora_updates" in the temporary folder, created with its parents when missing.
QString folder();

// The installer's file name: the last segment of the URL's path, percent-decoded. Throws
// UpdateError for anything that is not one plain file name: empty, "." or "..", a path
// separator (either kind), a drive letter or other colon, a control character.
QString installerName(const QUrl& url);

// The installer's path in folder(); throws UpdateError when the name is refused or would land
// anywhere else.
QString installerPath(const QUrl& url);

// The name a download is written under until its digest has been checked.
QString partialPath(const QString& installerPath);

} // namespace velmora::update_paths
