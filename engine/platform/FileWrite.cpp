#include "engine/platform/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::string WriteWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return std::strerror(errno);
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    int error = 0;
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC; // a write of nothing would repeat for ever
            break;
        }
        bytes = bytes.subspan(std::size_t(n)); // a short write goes round again, and its cause shows then
    }
    // Some file systems (NFS, FUSE) report a full disk only when the file is closed.
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return {};
    if (regular) unlink(file.c_str());
    return std::strerror(error);
}

} // namespace engine
