/*
 * Ties the shell's clip classes to the library symbols they stand for, and names the symbol of the
 * root clip. One class can serve several symbols: ShellLabel is registered once for each name in
 * its own list, and PassThrough under two. The dress-up and studio classes come last, added to the
 * same registry by their own functions.
 */
#include "shell/Register.h"

#include "shell/Main.h"
#include "shell/ScreenClips.h"
#include "shell/SoundClips.h"
#include "shell/dressup/RegisterDressUp.h"
#include "shell/studio/StudioClips.h"

namespace game {

const std::string& rootClipSymbol() {
    return Main::SYMBOL;
}

void registerShellClasses(rt::ClassRegistry& classes) {
    classes.registerClass<Main>(Main::SYMBOL);
    for (const auto& symbol : ShellLabel::symbols()) classes.registerClass<ShellLabel>(symbol);
    classes.registerClass<HomeButton>(HomeButton::SYMBOL);
    classes.registerClass<LangMenuHolder>(LangMenuHolder::SYMBOL);
    classes.registerClass<InputBlockTransition>(InputBlockTransition::SYMBOL);
    classes.registerClass<RandomPicture>(RandomPicture::SYMBOL);
    classes.registerClass<BlankClip>(BlankClip::SYMBOL);
    classes.registerClass<HitArea>(HitArea::SYMBOL);
    classes.registerClass<PassThrough>(PassThrough::SYMBOL);
    classes.registerClass<PassThrough>(PassThrough::DIM_SYMBOL);
    classes.registerClass<StarBurst>(StarBurst::SYMBOL);
    classes.registerClass<Sparkle>(Sparkle::SYMBOL);
    classes.registerClass<HorseReaction3>(HorseReaction::SYMBOL_3);
    classes.registerClass<HorseReaction4>(HorseReaction::SYMBOL_4);
    registerDressUpClasses(classes);
    registerStudioClasses(classes);
}

}  // namespace game
