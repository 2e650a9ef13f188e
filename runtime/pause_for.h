// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
#pragma once

// Sleeps for about the given time, shorter than a second, by whichever
// sleeping call the process is allowed; gives back 0, or the last call's
// failure where none of them sleeps.
int pause_for(long nanoseconds);
