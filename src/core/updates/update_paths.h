#pragma once

#include <QString>
#include <QUrl>

// Where downloaded installers go.
namespace velmora::update_paths {

// "velmora_updates" in the per-user application folder: created with owner-only rights when
// missing; refused (UpdateError) when it is a link, not a folder, or belongs to another user;
// its rights are narrowed to the owner when wider.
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
