#pragma once

#include <QString>

#include <functional>

// Whether a folder lies on a network file system. SQLite's locks (and its WAL mode) do not
// work over one, so a store there is refused: several terminals use a server instead.
namespace NetworkFolder
{

// What the system tells of the file system holding a folder: statfs's f_type, and for a
// FUSE mount the type the mount table gives it ("fuse.sshfs").
struct FileSystem {
    quint64 magic = 0;
    QString type;
};
using Probe = std::function<FileSystem(const QString &folder)>;

// Asks the system (statfs and /proc/self/mountinfo); an unreadable folder gives magic 0.
FileSystem probe(const QString &folder);

// The network file system's name ("NFS", "SMB/CIFS", "sshfs"...), or empty for a local one.
QString networkName(const FileSystem &fs);

} // namespace NetworkFolder
