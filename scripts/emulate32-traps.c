/* Loaded into every emulated 32-bit process by scripts/emulate32.sh (LD_PRELOAD, set for the
 * emulated processes alone). Wine tells a page fault from an illegal instruction, a division by
 * zero from a floating-point fault, by the trap number the kernel puts in the signal's context.
 * The emulator leaves that number at -1, so Wine took every access violation for an illegal
 * instruction: its own page-fault handling (stack guard pages, write watches) never ran, and a
 * program's handler for access violations (IsBadReadPtr's among them) was passed over. Here the
 * handlers Wine installs for the fault signals are wrapped, and the number is filled in from the
 * signal and its code, as the kernel would have set it, before Wine's handler reads it. And
 * each thread's %fs is kept its own (below).
 *
 * Built freestanding (no C library headers, which a 64-bit system may lack for 32 bits): the
 * layouts below are the i386 Linux ones, and the C library's functions are found when loaded. */

typedef void (*handler_fn)(int, void *, void *);

struct libc_sigaction { /* the C library's struct sigaction on i386 */
    handler_fn handler;
    unsigned long mask[32];
    int flags;
    void (*restorer)(void);
};

void *dlsym(void *, const char *);
int unsetenv(const char *);
int *__errno_location(void);

#define NEXT_SYMBOL ((void *)-1l) /* RTLD_NEXT */
#define SA_SIGINFO 4
#define SIGILL 4
#define SIGTRAP 5
#define SIGBUS 7
#define SIGFPE 8
#define SIGSEGV 11
#define SIGNALS 65
#define SET_THREAD_AREA 243 /* the i386 system call's number */
#define NO_SUCH_CALL 38     /* ENOSYS */

/* In the context the handler gets: uc_flags, uc_link, uc_stack (3 words), then the registers,
 * whose 13th is the trap number. The signal's code is the third word of its information. */
#define TRAPNO_WORD 17
#define CODE_WORD 2

static handler_fn wine_handlers[SIGNALS];

static int trap_of(int signal, int code)
{
    switch (signal) {
    case SIGSEGV: return code == 1 || code == 2 ? 14 : 13; /* page fault: mapping or access; else protection */
    case SIGBUS: return code == 1 ? 17 : 14;              /* misaligned; else a page fault */
    case SIGILL: return 6;                                /* invalid opcode */
    case SIGTRAP: return code == 2 ? 1 : 3;               /* single step; else breakpoint */
    case SIGFPE:
        if (code == 1) return 0; /* integer division by zero */
        if (code == 2) return 4; /* integer overflow */
        return 16;               /* floating point */
    default: return -1;
    }
}

static void fill_trap(int signal, void *info, void *context)
{
    int *const trapno = (int *)context + TRAPNO_WORD;
    if (*trapno == -1) *trapno = trap_of(signal, ((int const *)info)[CODE_WORD]);
    wine_handlers[signal](signal, info, context);
}

static int wrapped(int signal)
{
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGTRAP || signal == SIGFPE;
}

int sigaction(int signal, struct libc_sigaction const *act, struct libc_sigaction *old)
{
    static int (*next)(int, struct libc_sigaction const *, struct libc_sigaction *);
    if (!next) next = (int (*)(int, struct libc_sigaction const *, struct libc_sigaction *))dlsym(NEXT_SYMBOL, "sigaction");
    if (!wrapped(signal)) return next(signal, act, old);
    handler_fn const previous = wine_handlers[signal];
    int result;
    if (act && (act->flags & SA_SIGINFO)) {
        struct libc_sigaction filling = *act;
        wine_handlers[signal] = act->handler;
        filling.handler = fill_trap;
        result = next(signal, &filling, old);
    } else {
        result = next(signal, act, old);
    }
    if (result == 0 && old && old->handler == fill_trap) old->handler = previous;
    return result;
}

/* Wine points %fs at each thread's TEB. It prefers one GDT entry that every thread sets to its
 * own TEB (set_thread_area), but the emulator keeps a single GDT for all threads: a thread that
 * reloads %fs (on the way back from a signal, after an exception) took the TEB of the thread that
 * set the entry last, and went on as that thread. Refused that entry, Wine gives each thread an
 * LDT entry of its own, which holds under emulation. The loader may have set such a GDT entry
 * into %fs already, where Wine would take it over: it is cleared before Wine starts. */
long syscall(long number, long a, long b, long c, long d, long e, long f)
{
    static long (*next)(long, long, long, long, long, long, long);
    if (number == SET_THREAD_AREA) {
        *__errno_location() = NO_SUCH_CALL;
        return -1;
    }
    if (!next) next = (long (*)(long, long, long, long, long, long, long))dlsym(NEXT_SYMBOL, "syscall");
    return next(number, a, b, c, d, e, f);
}

__attribute__((constructor)) static void start(void)
{
    __asm__ volatile("movw %w0, %%fs" : : "r"(0));
    /* Only the emulated processes load this: their children of the other size take their own
     * environment from it, and the emulator gives every emulated one the variable again. */
    unsetenv("LD_PRELOAD");
}
