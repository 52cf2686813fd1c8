// PocketSphinx 0.8's phone-loop search leaks its segment list (a few hundred bytes per
// utterance, inside the library, allocated through sphinxbase, whose frames the fast
// unwinder cannot see past); the leak checker is told so that it still checks ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpocketsphinx.so\nleak:libsphinxbase.so\n";
}
