#pragma once

// A file written whole or not at all.
//
// Does: writes the content to a new file beside `path` (in the same folder,
// so that the last step stays on one file system), named after it,
// ".NAME.part-PID-N", and always created afresh: never an existing file, nor
// through a link. Once the content is written, it is flushed to the disk and
// the file closed; then the new file takes the name `path` in one step,
// replacing a file of that name (on Windows with MoveFileEx, since rename
// there refuses a name that is taken). On any failure, an exception from the
// writing included, the new file is removed and a file already named `path`
// is left as it was.
//
// Does not: follow a symbolic link named `path` (the link is replaced, its
// target left alone); keep an old file's permissions or owner (the new one
// has those of any new file); order two writers of one name (the last
// rename wins, and each leaves a whole file).

#include <functional>
#include <ostream>
#include <string>

// Hands `write` a stream into the new file. Returns true once `path` holds
// all that it wrote; otherwise false, with the reason in `failure` (the
// system's words where it gave any).
bool writeWholeFile(const std::string& path, const std::function<void(std::ostream&)>& write,
                    std::string* failure);
