/* The game program's entries into the desktop libraries (see LazyLibraries.cpp), x86-64 System V.
   Each function of LazyFunctions.def gets a global entry that jumps through its slot. A slot first
   holds the function's resolver, which hands the slot to vorlix_lazy_enter; that one keeps every
   register an argument may sit in, asks vorlix_lazy_resolve to load the library and fill the
   slot, and jumps to the function with the arguments as they came. Later calls jump straight. */

#define LAZY_LIBRARY(index, soname)
#define LAZY_FUNCTION(library, name)   \
  .text;                               \
  .globl name;                         \
  .type name, @function;               \
  .p2align 4;                          \
  name:                                \
  .cfi_startproc;                      \
  jmp *vorlix_lazy_slot_##name(%rip);  \
  vorlix_lazy_first_##name:            \
  leaq vorlix_lazy_slot_##name(%rip), %r11; \
  jmp vorlix_lazy_enter;               \
  .cfi_endproc;                        \
  .size name, . - name;                \
  .data;                               \
  .p2align 3;                          \
  vorlix_lazy_slot_##name:             \
  .quad vorlix_lazy_first_##name;      \
  .quad vorlix_lazy_name_##name;       \
  .quad library;                       \
  .section .rodata.str1.1, "aMS", @progbits, 1; \
  vorlix_lazy_name_##name:             \
  .asciz #name;

#include "app/lean/LazyFunctions.def"

  .text
  .p2align 4
  .type vorlix_lazy_enter, @function
vorlix_lazy_enter:
  .cfi_startproc
  /* The caller's return address is on top: rsp is 8 past a multiple of 16, and after seven pushes
     of 8 and 128 bytes of vector registers it is aligned for the call. */
  pushq %rdi
  .cfi_adjust_cfa_offset 8
  pushq %rsi
  .cfi_adjust_cfa_offset 8
  pushq %rdx
  .cfi_adjust_cfa_offset 8
  pushq %rcx
  .cfi_adjust_cfa_offset 8
  pushq %r8
  .cfi_adjust_cfa_offset 8
  pushq %r9
  .cfi_adjust_cfa_offset 8
  pushq %rax /* a variadic call's count of vector registers */
  .cfi_adjust_cfa_offset 8
  subq $128, %rsp
  .cfi_adjust_cfa_offset 128
  movdqu %xmm0, 0(%rsp)
  movdqu %xmm1, 16(%rsp)
  movdqu %xmm2, 32(%rsp)
  movdqu %xmm3, 48(%rsp)
  movdqu %xmm4, 64(%rsp)
  movdqu %xmm5, 80(%rsp)
  movdqu %xmm6, 96(%rsp)
  movdqu %xmm7, 112(%rsp)
  movq %r11, %rdi
  call vorlix_lazy_resolve
  movq %rax, %r11
  movdqu 0(%rsp), %xmm0
  movdqu 16(%rsp), %xmm1
  movdqu 32(%rsp), %xmm2
  movdqu 48(%rsp), %xmm3
  movdqu 64(%rsp), %xmm4
  movdqu 80(%rsp), %xmm5
  movdqu 96(%rsp), %xmm6
  movdqu 112(%rsp), %xmm7
  addq $128, %rsp
  .cfi_adjust_cfa_offset -128
  popq %rax
  .cfi_adjust_cfa_offset -8
  popq %r9
  .cfi_adjust_cfa_offset -8
  popq %r8
  .cfi_adjust_cfa_offset -8
  popq %rcx
  .cfi_adjust_cfa_offset -8
  popq %rdx
  .cfi_adjust_cfa_offset -8
  popq %rsi
  .cfi_adjust_cfa_offset -8
  popq %rdi
  .cfi_adjust_cfa_offset -8
  jmp *%r11
  .cfi_endproc
  .size vorlix_lazy_enter, . - vorlix_lazy_enter

  .section .note.GNU-stack, "", @progbits
