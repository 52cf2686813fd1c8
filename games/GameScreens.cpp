#include "games/GameScreens.h"

#include "app/ScreenTable.h"
#include "games/BrokenWords/BrokenWords.h"
#include "games/ColorMe/ColorMe.h"
#include "games/Dance/Dance.h"
#include "games/Dictation/Dictation.h"
#include "games/DotToDot/DotToDot.h"
#include "games/ImageText/ImageText.h"
#include "games/Jigsaw/Jigsaw.h"
#include "games/MagicSpell/MagicSpell.h"
#include "games/Market/Market.h"
#include "games/MemoryGame/MemoryGame.h"
#include "games/OddOneOut/OddOneOut.h"
#include "games/ScrabbleGame/ScrabbleGame.h"
#include "games/SpotTheDifferences/SpotTheDifferences.h"
#include "games/StoryBoard/StoryBoard.h"
#include "games/Words/Words.h"

void RegisterGameScreens()
{
    RegisterScreenClass("BrokenWords", &MakeScreenOf<CBrokenWords>);
    RegisterScreenClass("ColorMe", &MakeScreenOf<CColorMe>);
    RegisterScreenClass("Dance", &MakeScreenOf<CDance>);
    RegisterScreenClass("Dictation", &MakeScreenOf<CDictation>);
    RegisterScreenClass("DotToDot", &MakeScreenOf<CDotToDot>);
    RegisterScreenClass("ImageText", &MakeScreenOf<CImageText>);
    RegisterScreenClass("Jigsaw", &MakeScreenOf<CJigsaw>);
    RegisterScreenClass("MagicSpell", &MakeScreenOf<CMagicSpell>);
    RegisterScreenClass("Market", &MakeScreenOf<CMarket>);
    RegisterScreenClass("MemoryGame", &MakeScreenOf<CMemoryGame>);
    RegisterScreenClass("OddOneOut", &MakeScreenOf<COddOneOut>);
    RegisterScreenClass("ScrabbleGame", &MakeScreenOf<CScrabbleGame>);
    RegisterScreenClass("SpotTheDifferences", &MakeScreenOf<CSpotTheDifferences>);
    RegisterScreenClass("StoryBoard", &MakeScreenOf<CStoryBoard>);
    RegisterScreenClass("Words", &MakeScreenOf<CWords>);
}
