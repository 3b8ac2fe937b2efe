#pragma once

#include <QString>

// The Windows archive attribute (0x20), which this file system does not have. A file counts as
// "to be archived" until a backup records its size and modification time in an extended
// attribute; any later change of the file sets it again, as a write sets the bit on Windows.
// Where extended attributes are not supported every file counts as set, so an incremental
// backup takes too much rather than too little.
namespace ArchiveAttribute
{

bool isSet(const QString &path);
// Returns false when the mark could not be recorded.
bool clear(const QString &path);
// Sets it again (a test, or a tool that wants a file taken by the next incremental backup).
bool set(const QString &path);

} // namespace ArchiveAttribute
