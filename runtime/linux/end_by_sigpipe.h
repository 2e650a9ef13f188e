// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
#pragma once

// Ends the process by SIGPIPE's default action, even when the parent left
// SIGPIPE ignored or blocked.
[[noreturn]] void end_by_sigpipe();
