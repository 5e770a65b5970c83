#pragma once
// Scenes that show what the engine and the toolkit draw, one concern each, laid out on the
// 320 x 480 design area. They are in the picture list so a person can look at them, and the
// picture tests check their pixels at the places given here.

namespace engine {
class Scene;
}

namespace pictures {

// Colours the scenes use, to be found again in the pictures.
namespace palette {
constexpr unsigned char kBackground[3] = {20, 30, 60};
}

// Sprites: a red square at (60, 420); a white square at half opacity at (140, 420); z order
// (a green square at z 1 over a yellow one at z 0 added later, around (220, 420)); a sheet frame
// stored rotated, shown upright (top red, bottom blue) at (60, 330) and flipped in y at
// (140, 330); a sprite turned 90 degrees clockwise (its top, red, to the right) at (220, 330);
// a tinted sprite of the same colour through a cascading parent at (290, 330).
engine::Scene* spritesScene();
// Labels in the shipped fonts, a system font name, the toolkit's shadow label and aligned text
// in a box.
engine::Scene* labelsScene();
// A scroll view of 200 x 100 at (60, 200) over a red container four times its size, with a
// blue strip left of the view that it clips away.
engine::Scene* scrollViewScene();
// Progress timers over 80 x 80 white squares: a bar at 50 % growing from the left, centred at
// (90, 300); a radial timer at 25 %, centred at (230, 300).
engine::Scene* progressScene();
// An additive particle fountain at (160, 200).
engine::Scene* particlesScene();
// Draw primitives: a 4-pixel horizontal line from (40, 400) to (280, 400), a circle, a
// rectangle and points.
engine::Scene* primitivesScene();
// The silhouette programs: a many-coloured square drawn white at (100, 240) and black at
// (220, 240) on a grey ground.
engine::Scene* silhouetteScene();
// Menu item images: normal (blue), selected (green), disabled (grey) at y 240.
engine::Scene* menuScene();
// A picture drawn into a render texture (a red square in its left half) shown at the centre.
engine::Scene* renderTextureScene();
// A fade over 1 s from a red scene (a white square at its top left) to a blue one (a yellow
// square at its bottom right).
engine::Scene* fadeScene();
// The toolkit's transition with a tip over a green scene.
engine::Scene* animTransitionScene();
// 1,200 sprites from one sheet, turned, for the statistics overlay.
engine::Scene* sheetSpritesScene(int count);

}  // namespace pictures
