// Linked into every target. Fontconfig keeps every font pattern it resolves for the life of the
// process; that cache is not a leak of ours.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
