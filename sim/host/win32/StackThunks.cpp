// The thunks of the stack check (host/StackCheck.h), 32-bit Windows only: the simulator's calls into
// the plug-in, and the stubs through which the plug-in calls the host's functions. Both copy the
// arguments onto a stack of their own, aligned to 16 bytes as the compiler's code expects, with room
// above for a callee that takes more than it was given; they measure what the callee popped and put
// the stack pointer back themselves, so a wrong callee never damages the caller's frame.
#include "host/StackCheck.h"

#if KORVANE_SIM_STACK_CHECK

#define KORVANE_STRING(x) #x
#define KORVANE_VALUE(x) KORVANE_STRING(x)

// uint64_t korvane_sim_checked_call(target, ecx, arguments, bytes, popped)
__asm__(R"(
    .text
    .globl korvane_sim_checked_call
    .p2align 4
korvane_sim_checked_call:
    .cfi_startproc
    pushl %ebp
    .cfi_def_cfa_offset 8
    .cfi_offset %ebp, -8
    movl %esp, %ebp
    .cfi_def_cfa_register %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    .cfi_offset %esi, -12
    .cfi_offset %edi, -16
    .cfi_offset %ebx, -20
    movl 20(%ebp), %ecx
    subl $32, %esp
    subl %ecx, %esp
    andl $-16, %esp
    movl %esp, %edi
    movl 16(%ebp), %esi
    shrl $2, %ecx
    cld
    rep movsl
    movl %esp, %ebx
    movl 12(%ebp), %ecx
    call *8(%ebp)
    movl %esp, %ecx
    subl %ebx, %ecx
    movl 24(%ebp), %esi
    movl %ecx, (%esi)
    leal -12(%ebp), %esp
    popl %ebx
    .cfi_restore %ebx
    popl %edi
    .cfi_restore %edi
    popl %esi
    .cfi_restore %esi
    popl %ebp
    .cfi_restore %ebp
    .cfi_def_cfa %esp, 4
    ret
    .cfi_endproc
)");

// Stub n: EAX = &korvane_sim_host_calls[n], then the common part. ECX and EDX may hold arguments
// (thiscall, fastcall) and are handed on as they came.
__asm__(R"(
    .text
    .globl korvane_sim_host_stubs
    .p2align 4
korvane_sim_host_stubs:
    .set korvane_sim_stub, 0
    .rept )" KORVANE_VALUE(KORVANE_SIM_HOST_STUBS) R"(
    movl $(korvane_sim_host_calls + 16 * korvane_sim_stub), %eax
    jmp korvane_sim_host_common
    .p2align 4, 0xcc
    .set korvane_sim_stub, korvane_sim_stub + 1
    .endr

    .p2align 4
korvane_sim_host_common:
    .cfi_startproc
    pushl %ebp
    .cfi_def_cfa_offset 8
    .cfi_offset %ebp, -8
    movl %esp, %ebp
    .cfi_def_cfa_register %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    .cfi_offset %esi, -12
    .cfi_offset %edi, -16
    .cfi_offset %ebx, -20
    pushl %eax
    pushl %ecx
    pushl %edx
    movl 4(%eax), %ecx
    subl $32, %esp
    subl %ecx, %esp
    andl $-16, %esp
    movl %esp, %edi
    leal 8(%ebp), %esi
    shrl $2, %ecx
    cld
    rep movsl
    movl %esp, %ebx
    movl -24(%ebp), %edx
    movl -20(%ebp), %ecx
    call *(%eax)
    movl %esp, %ecx
    subl %ebx, %ecx
    movl -16(%ebp), %esi
    cmpl 8(%esi), %ecx
    jne 2f
1:
    # Back to the plug-in with its stack as the convention in use leaves it: the return address moved
    # up over the arguments that convention pops.
    movl 8(%esi), %ecx
    movl 4(%ebp), %ebx
    movl %ebx, 4(%ebp,%ecx)
    leal 4(%ebp,%ecx), %ecx
    movl -4(%ebp), %esi
    movl -8(%ebp), %edi
    movl -12(%ebp), %ebx
    .cfi_remember_state
    .cfi_restore %esi
    .cfi_restore %edi
    .cfi_restore %ebx
    movl (%ebp), %ebp
    .cfi_restore %ebp
    .cfi_def_cfa %ecx, 4
    movl %ecx, %esp
    .cfi_def_cfa_register %esp
    ret
    .cfi_restore_state
2:
    # A mismatch: reported with the result registers and the x87 state (a floating-point result with
    # it) kept aside.
    andl $-16, %esp
    subl $128, %esp
    movl %eax, 124(%esp)
    movl %edx, 120(%esp)
    fnsave 8(%esp)
    movl %esi, (%esp)
    movl %ecx, 4(%esp)
    call korvane_sim_host_call_fault
    frstor 8(%esp)
    movl 124(%esp), %eax
    movl 120(%esp), %edx
    movl -16(%ebp), %esi
    jmp 1b
    .cfi_endproc
)");

#endif
