// The recognizer interface's own behaviour and the vocabularies.
#include <gtest/gtest.h>

#include <cstring>

#include "SpeechTestSupport.h"
#include "media/Recognition.h"

using namespace speechtest;

TEST(RecognitionVocabulary, KeepsWordsInOrderWithDuplicates)
{
    CRecognitionVocabulary vocabulary("Colours");
    EXPECT_EQ(vocabulary.GetName(), "Colours");
    EXPECT_EQ(vocabulary.GetCount(), 0);
    EXPECT_FALSE(vocabulary.First());
    for (const char* w : {"red", "blue", "red"})
        EXPECT_TRUE(vocabulary.Add(w));
    EXPECT_EQ(vocabulary.GetCount(), 3);

    ASSERT_TRUE(vocabulary.First());
    CString word;
    std::vector<std::string> read;
    while (vocabulary.Next(word))
        read.push_back(word.GetString());
    EXPECT_EQ(read, (std::vector<std::string>{"red", "blue", "red"}));
    // Past the end the out text is left as it was.
    word = "unchanged";
    EXPECT_FALSE(vocabulary.Next(word));
    EXPECT_EQ(word, "unchanged");

    vocabulary.RemoveAll();
    EXPECT_EQ(vocabulary.GetCount(), 0);
    EXPECT_FALSE(vocabulary.First());
    EXPECT_FALSE(vocabulary.Next(word));
}

TEST(RecognitionVocabulary, RunTimeClassNames)
{
    CRecognitionVocabulary vocabulary("v");
    EXPECT_STREQ(vocabulary.GetRuntimeClass()->m_lpszClassName, "CRecognitionVocabulary");
    CTestRecognizer recognizer("");
    EXPECT_TRUE(recognizer.IsKindOf(RUNTIME_CLASS(CRecognition)));
    EXPECT_STREQ(RUNTIME_CLASS(CRecognition)->m_lpszClassName, "CRecognition");
    EXPECT_EQ(RUNTIME_CLASS(CRecognition)->m_wSchema, 0xFFFFu);
}

TEST(Recognition, BeforeListeningThereIsNoWordAndNoNote)
{
    CTestRecognizer recognizer("");
    EXPECT_EQ(recognizer.GetWordIndex(), 0xFFFF);
    EXPECT_EQ(short(recognizer.GetWordIndex()), -1);
    EXPECT_EQ(recognizer.GetNote(), 0);
    EXPECT_FALSE(recognizer.HasResult());
    EXPECT_FALSE(recognizer.HasSpeechStarted());
    EXPECT_FALSE(recognizer.GetKaraokeMode());
}

TEST(Recognition, EmptyRecordFileNameKeepsAnEarlierRequest)
{
    CTestRecognizer recognizer("");
    EXPECT_TRUE(recognizer.SetRecordFile(""));
    EXPECT_FALSE(recognizer.IsRecordingToFile());
    EXPECT_TRUE(recognizer.SetRecordFile("take1"));
    EXPECT_TRUE(recognizer.IsRecordingToFile());
    EXPECT_TRUE(recognizer.SetRecordFile(""));
    EXPECT_TRUE(recognizer.IsRecordingToFile());
    recognizer.ClearRecordFile();
    EXPECT_FALSE(recognizer.IsRecordingToFile());
}

TEST(Recognition, KaraokeModeIsKeptUntilCleared)
{
    CTestRecognizer recognizer("");
    recognizer.SetKaraokeMode(TRUE);
    EXPECT_TRUE(recognizer.GetKaraokeMode());
    recognizer.SetKaraokeMode(FALSE);
    EXPECT_FALSE(recognizer.GetKaraokeMode());
}
