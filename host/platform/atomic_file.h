#pragma once
// Replacing a file whole, so that a crash or a kill at any moment leaves either the old file or
// the new one: the data goes to a temporary beside the file, is synced, and is renamed over it.
// The temporaries are named ".NAME.ngtmp-XXXXXX"; one a killed process left behind is removed
// by removeStaleTemporaries.
#include <string>

namespace host {

enum class Links {
    // A link at the path is followed: the file it names is replaced and the link stays. A
    // dangling link names the file it points to; a loop, or a target whose folder is missing,
    // is refused.
    Follow,
    // Whatever is at the path (a link too) is replaced itself; nothing behind a link is touched.
    Replace,
};

// The file a path names once its links are followed (the path itself when it is no link).
// Returns an empty string and says why in `error` when the links loop or lead nowhere.
std::string resolveLinks(const std::string& path, std::string& error);

// Writes `data` to `path` whole: a temporary in the same folder, synced, renamed over the
// path, then the folder synced. Only a plain file (or nothing) is ever replaced. Returns an
// empty string, or what failed (nothing is changed then).
std::string writeFileAtomically(const std::string& path, const std::string& data, Links links = Links::Follow);

// Removes from `folder` (not its subfolders) the temporaries of writeFileAtomically that were
// abandoned: plain files of that naming, owned by this user, last changed before this process
// started and held by no writer (a writer keeps a lock on its temporary). Returns how many.
int removeStaleTemporaries(const std::string& folder);

}  // namespace host
