/*
 * Loops write() until every byte is out, resuming after short or interrupted writes, and leaves
 * the cause of any failure in errno.
 */
#include "platform/WholeWrite.h"

#include <unistd.h>

#include <cerrno>

namespace wayfarers {

bool writeWhole(int descriptor, std::string_view bytes) noexcept {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // After a short write, only the rest goes next: with 10 bytes and 4 written, 6 are sent
        // from offset 4.
        const ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // A write of zero bytes gives no reason of its own, so ENOSPC is put in errno for the
            // caller.
            if (n == 0) errno = ENOSPC;
            return false;
        }
    }
    return true;
}

}  // namespace wayfarers
