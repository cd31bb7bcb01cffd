#include "host/platform/atomic_file.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

namespace fs = std::filesystem;

// Files changed before this moment may be left over from an earlier process.
const std::time_t kProcessStarted = std::time(nullptr);

constexpr const char* kTemporaryMark = ".ngtmp-";
constexpr int kMaxLinks = 40;  // as the kernel's own limit for one path

std::string folderOf(const fs::path& p) { return p.parent_path().empty() ? std::string(".") : p.parent_path().string(); }

bool isFolder(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string reason(const std::string& what) { return what + " (" + std::strerror(errno) + ")"; }

// ".NAME.ngtmp-XXXXXX", or the ".NAME.XXXXXX" that earlier builds used, where NAME is a file
// of `folder` (so the temporary was made to replace it).
bool isOurTemporary(const std::string& folder, const std::string& name) {
    if (name.size() < 9 || name[0] != '.') return false;
    const std::string::size_type mark = name.rfind(kTemporaryMark);
    if (mark != std::string::npos && mark > 1 && mark + std::strlen(kTemporaryMark) + 6 == name.size()) return true;
    const std::string::size_type dot = name.size() - 7;
    if (name[dot] != '.' || dot < 2) return false;
    for (std::size_t i = dot + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    struct stat st{};
    return ::lstat((folder + "/" + name.substr(1, dot - 1)).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string resolveLinks(const std::string& path, std::string& error) {
    fs::path p(path);
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st{};
        if (::lstat(p.c_str(), &st) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) {
                error = reason("cannot look at " + p.string());
                return "";
            }
            // Nothing there: the file to make. Through a link its folder must exist.
            if (hops > 0 && !isFolder(folderOf(p))) {
                error = "the link " + path + " points to " + p.string() + ", whose folder does not exist";
                return "";
            }
            return p.string();
        }
        if (!S_ISLNK(st.st_mode)) return p.string();
        std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
        if (n < 0 || static_cast<std::size_t>(n) >= buf.size()) {
            error = reason("cannot read the link " + p.string());
            return "";
        }
        fs::path to(std::string(buf.data(), static_cast<std::size_t>(n)));
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    error = "the links from " + path + " go round in a loop";
    return "";
}

std::string writeFileAtomically(const std::string& path, const std::string& data, Links links) {
    std::string target = path;
    if (links == Links::Follow) {
        std::string error;
        target = resolveLinks(path, error);
        if (target.empty()) return error;
    }
    // A rename puts a plain file in the place: a folder, device or pipe there would be lost.
    struct stat old{};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode) && !(links == Links::Replace && S_ISLNK(old.st_mode)))
        return target + " is not a plain file";

    const fs::path t(target);
    const std::string dir = folderOf(t);
    std::string tmpl = dir + "/." + t.filename().string() + kTemporaryMark + "XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return reason("cannot create a temporary file in " + dir);
    // Held until the rename, so that no other process takes the temporary for abandoned.
    ::flock(fd, LOCK_EX);
    auto fail = [&](const std::string& what) {
        const std::string r = reason(what);
        ::unlink(name.data());
        ::close(fd);
        return r;
    };
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot write " + std::string(name.data()));
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The replaced file keeps its permissions; a new one is readable by all, writable by us.
    ::fchmod(fd, exists && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : 0644);
    if (::fsync(fd) != 0) return fail("cannot flush " + std::string(name.data()));
    if (::rename(name.data(), target.c_str()) != 0) return fail("cannot replace " + target);
    ::close(fd);
    // The rename itself reaches the disk only with the folder.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return "";
}

int removeStaleTemporaries(const std::string& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return 0;
    const int dfd = ::dirfd(d);
    const uid_t me = ::geteuid();
    int removed = 0;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!isOurTemporary(folder, name)) continue;
        struct stat st{};
        if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me ||
            st.st_mtime >= kProcessStarted)
            continue;
        const int fd = ::openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlinkat(dfd, name.c_str(), 0) == 0) ++removed;
        ::close(fd);
    }
    ::closedir(d);
    return removed;
}

}  // namespace host
