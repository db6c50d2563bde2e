// The options that the thread stress test runs with under ThreadSanitizer, however it is
// started (ctest or the program itself): the project's suppressions. TSAN_OPTIONS can add
// to them or override them.

#if defined (__SANITIZE_THREAD__)

extern "C" __attribute__ ((visibility ("default"), used)) const char* __tsan_default_options()
{
    return "suppressions=\"" BRENMARK_SOURCE_DIR "/tests/threads/thread-sanitizer.supp\"";
}

#endif
