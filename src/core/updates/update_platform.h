#pragma once

#include <QString>

namespace velmora {

// The kind of update a program takes: a Windows installer it starts, or a Debian package it
// hands to the system's package installer.
enum class UpdatePlatform { Windows, Linux };

namespace update_platform {

// Linux for a program built for Linux, Windows otherwise, unless set (tests drive both).
UpdatePlatform current();
void set(UpdatePlatform platform);
void reset();

// The platform's folder on the update server: "windows" or "linux".
QString folderName(UpdatePlatform platform);

// Whether a downloaded file's name is what the platform installs: any name on Windows, a name
// ending in ".deb" on Linux.
bool acceptsFileName(UpdatePlatform platform, const QString& name);

// The program that opens a package with the system's package installer: "xdg-open" unless set.
QString packageOpener();
void setPackageOpener(const QString& program);
void resetPackageOpener();

// The command that installs a package by hand, its path quoted for a POSIX shell:
// sudo apt-get install '/home/x/…/velmora_1.1.0-7_amd64.deb'
QString installCommand(const QString& packagePath);

} // namespace update_platform

} // namespace velmora
