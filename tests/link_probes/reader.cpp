// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// Linked on the start-up, this must link and exit 0. Compiled as main is,
// it reads a table the runtime's way of compiling defined elsewhere, which
// needs no relocation only if both are compiled for it; and on ppc64el it
// reads it through the TOC pointer, which is right only if the entry set
// start_program's up as the ABI says. It also takes the address of a local
// as aligned as any object can be: the compiler places it from the stack
// pointer on the ABI's word that the stack is so aligned at every call, so
// the address is misaligned exactly when the entry misaligned the stack.
#include "runtime/println.h"
#include "runtime/standard_output.h"
#include "tests/link_probes/table.h"

namespace {

[[gnu::noinline]] bool table_reads_back()
{
    // The empty asm may have changed the index, as far as the compiler
    // knows, so the table is read from memory even when the link
    // optimisation sees both files.
    unsigned long first = 0;
    asm("" : "+r"(first));
    bool same = true;
    for (unsigned long i = first; i < sizeof probe_text; ++i) {
        same = same && probe_table[i] == probe_text[i];
    }
    return same;
}

[[gnu::noinline]] bool stack_aligned_at_a_call()
{
    alignas(__BIGGEST_ALIGNMENT__) char local[__BIGGEST_ALIGNMENT__] = {};
    const volatile auto address = reinterpret_cast<__UINTPTR_TYPE__>(local);
    return address % __BIGGEST_ALIGNMENT__ == 0;
}

}  // namespace

int main()
{
    int status = 0;
    if (!table_reads_back()) {
        println(standard_output, "the table read back wrong");
        status |= 1;
    }
    if (!stack_aligned_at_a_call()) {
        println(standard_output, "the stack is misaligned at a call");
        status |= 2;
    }
    return status;
}
