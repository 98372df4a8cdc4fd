/*
 * Builds a 12 by 12 grey frame from a character map, gives it a slicing border and keeps it as one
 * shared sprite. The map goes through PixelMap::Make first; the border is then set on a copy,
 * before the sprite is handed out.
 */
#include "content/art/ButtonFrame.hpp"

#include "content/art/Palette.hpp"
#include "content/art/PixelMap.hpp"

namespace content {

engine::SpriteRef ButtonFrame::Sprite() {
    using namespace palette;
    // e edge, l light top, b body, s shade at the bottom.
    static const engine::SpriteRef sprite = [] {
        auto frame = PixelMap::Make("button_frame",
                                    {
                                        "..eeeeeeee..",
                                        ".elllllllle.",
                                        "elllllllllle",
                                        "elbbbbbbbble",
                                        "ebbbbbbbbbbe",
                                        "ebbbbbbbbbbe",
                                        "ebbbbbbbbbbe",
                                        "ebbbbbbbbbbe",
                                        "esssssssssse",
                                        "esssssssssse",
                                        ".esssssssse.",
                                        "..eeeeeeee..",
                                    },
                                    {{'e', kFrameEdge}, {'l', kFrameLight}, {'b', kFrameBody}, {'s', kFrameShade}});
        auto sliced = std::make_shared<engine::Sprite>(*frame);
        // Four pixels a side leave a 4 by 4 centre. Columns 4 to 7 and rows 4 to 7 don't vary
        // along their stretch, so resizing smears nothing, and the rounded corners lie wholly
        // inside the border.
        sliced->border = {4, 4, 4, 4};
        return engine::SpriteRef(sliced);
    }();
    return sprite;
}

}  // namespace content
