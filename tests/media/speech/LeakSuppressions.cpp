// PocketSphinx 0.8, inside the speech kit, leaks a few hundred bytes per utterance in its
// grammar search (allocated through sphinxbase); the leak checker is told so that it
// still checks ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpocketsphinx.so\nleak:libsphinxbase.so\n";
}
