#include "runtime/stream.h"
#include "runtime/sys.h"

namespace {

// Waits until fd can take data. The descriptor's O_NONBLOCK is left as it is:
// the open file description is shared with whoever started us.
int wait_writable(int fd)
{
    kernel::pollfd entry{fd, kernel::pollout, 0};
    for (;;) {
        int result = sys_poll(&entry, 1, -1);
        if (result != -kernel::eintr) {
            return result < 0 ? result : 0;
        }
    }
}

}  // namespace

write_result write_all(int fd, const char* data, unsigned long size)
{
    unsigned long written = 0;
    while (written < size) {
        long result = sys_write(fd, data + written, size - written);
        if (result > 0) {
            written += static_cast<unsigned long>(result);
        } else if (result == -kernel::eintr) {
            continue;
        } else if (result == -kernel::eagain) {
            if (int error = wait_writable(fd); error != 0) {
                return {written, error};
            }
        } else if (result == -kernel::epipe) {
            end_by_sigpipe();
        } else if (result == 0) {
            // A descriptor that takes nothing and names no error would be
            // retried forever.
            return {written, -kernel::eio};
        } else {
            return {written, static_cast<int>(result)};
        }
    }
    return {written, 0};
}
