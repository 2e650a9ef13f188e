// SPDX-License-Identifier: MIT
#pragma once

// Ends the process by SIGPIPE's default action, even when the parent left
// SIGPIPE ignored or blocked.
[[noreturn]] void end_by_sigpipe();
