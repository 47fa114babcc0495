# Stand-ins for the DLL's two VST entries and its DLL entry (32-bit, C names with a leading
# underscore), so that the module definition can be linked into a real DLL on this machine.
    .text
    .globl _VSTPluginMain
_VSTPluginMain:
    xorl %eax, %eax
    ret

    .globl _main
_main:
    xorl %eax, %eax
    ret

    .globl _DllEntry@12
_DllEntry@12:
    movl $1, %eax
    ret $12
