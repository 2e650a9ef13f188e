// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// A hello gone wrong, built on the same start-up: it writes nothing, waits
// for nothing and never ends, but spins. The check that the process tests
// leave nothing running starts them with this in hello's place.
int main()
{
    for (;;) {
        // Something the compiler must keep: a loop with no effect at all
        // may be assumed to end.
        asm volatile("");
    }
}
