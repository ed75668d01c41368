#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "content/art/ArtEntry.h"

// Every generated picture, registered as engine::Image under its resource path by
// RegisterArt(). Sizes are in pixels; sprite pivots are centred, pixels per unit 100,
// unless noted. 9-slice borders are given as (left, bottom, right, top) and are set on
// the sprites with engine::Sprites::Configure. Layout of the multi-part pictures:
// CannonArt.h (cannons), BossArt.h (bosses); sizes: ArtSizes.h.
//
// clang-format off
// Path                                       Size     What it is
// ---- play field ----
// Images/Gameplay/Background/bg_0            360x640  sunny meadow: sky, sun, clouds, green hills, trees, flowers
// Images/Gameplay/Background/bg_1            360x640  dark: night city, moon, stars, lit windows
// Images/Gameplay/Background/bg_2            360x640  sunset canyon: warm sky, big sun, mesas, cacti
// Images/Gameplay/Background/bg_3            360x640  snowy mountains, pines, falling snow
// Images/Gameplay/Background/bg_4            360x640  beach: sea with waves, island palm, sand
// Images/Gameplay/Background/bg_5            360x640  dark: aurora over a pine forest, moon, stars
// Images/Gameplay/Background/bg_6            360x640  dark: space, nebulas, ringed planet, moon surface
//   (backgrounds: 64 px per unit, so one fills the 10-unit-high view; ground strip from y = 590 down)
// Images/Gameplay/Ball/ball_1                128x128  glossy sphere, greys (tinted by the palette colour)
// Images/Gameplay/Ball/ball_2                128x128  jelly bubble with an inner ring, greys
// Images/Gameplay/Ball/ball_3                128x128  ball with two curved seams, greys
// Images/Gameplay/Ball/ball_4                128x128  beach ball with three light wedges, greys
// Images/GamePlay/coin1 .. coin4             64x64    gold star coin at four turns of a spin (coin1 full face .. coin4 nearly edge-on)
// Images/Gameplay/Coin/coin_1 .. coin_4      64x64    the same four coins under a second name
// Images/Gameplay/Bullet/bullet_0            40x80    gold shell (bright backgrounds)
// Images/Gameplay/Bullet/bullet_1            40x80    cyan energy capsule (bright and dark)
// Images/Gameplay/Bullet/bullet_2            40x80    fire drop (bright and dark)
// Images/Gameplay/Bullet/bullet_3            40x80    glowing green plasma orb (dark)
// Images/Gameplay/Bullet/bullet_4            40x80    glowing pink laser dash (dark)
// Images/Gameplay/Bullet/bullet_5 / _6       40x80    purple star shot of cannon 7 (bright / glowing for dark)
// Images/Gameplay/Bullet/bullet_7 / _8       40x80    double lightning of cannon 8 (bright / glowing for dark)
// Images/Gameplay/Bullet/bullet_9 / _10      40x80    fire comet of cannon 9 (bright / glowing for dark)
// ---- cannons, <id> = 0..9 (see CannonArt.h: rig, attachment per id, barrel count) ----
// Images/Gameplay/Cannon/<id>/wheel          60x60    tyre with treads, coloured rim and spokes (slots "Wheel_L", "Wheel_R")
// Images/Gameplay/Cannon/<id>/base           176x56   carriage with trim band and bolts
// Images/Gameplay/Cannon/<id>/body           132x108  turret body: dome, box, hexagon, round or crowned, with emblem
// Images/Gameplay/Cannon/<id>/barrel         80x128   the barrels, upright: 1, 2 or 3 tubes, mortar, slim ringed tube, gatling, twin heavies
// Images/Gameplay/Cannon/<id>/laser_l / _r   44x96    laser arms with glowing lens, ids 5, 7, 9 (slots "laser_l", "laser_r")
// Images/Gameplay/Cannon/<id>/rocket_l / _r  48x84    rocket pods with two rockets each, ids 4, 6, 8
// Images/Gameplay/Cannon/<id>/preview        256x256  the assembled cannon with a ground shadow (shop, rewards)
//   ids: 0 green dome, 1 blue twin, 2 orange mortar, 3 purple triple, 4 red striped + rockets,
//        5 teal round + laser, 6 yellow hazard twin + rockets, 7 pink triple + laser,
//        8 navy gatling + rockets, 9 black-gold crowned twin + laser
// ---- bosses (see BossArt.h) ----
// Images/Gameplay/Boss/1/body                240x220  purple round horned flyer, belly, spots
// Images/Gameplay/Boss/1/wing_l / wing_r     120x110  bat wings
// Images/Gameplay/Boss/1/horn_l / horn_r     56x72    ivory horns
// Images/Gameplay/Boss/1/arm_l / arm_r       64x72    small clawed arms
// Images/Gameplay/Boss/1/eye                 64x64    eye with amber iris (used twice)
// Images/Gameplay/Boss/1/mouth               120x64   toothy open mouth
// Images/Gameplay/Boss/2/body                260x230  orange spiky cyclops body
// Images/Gameplay/Boss/2/m2_eye              112x112  the single big eye, blue iris (slot "m2_eye")
// Images/Gameplay/Boss/2/claw_l / claw_r     96x96    crab pincers on arm stubs
// Images/Gameplay/Boss/2/foot_l / foot_r     72x48    feet with toes
// Images/Gameplay/Boss/2/mouth               128x56   wide toothy mouth
// Images/Gameplay/Boss/bomb                  64x64    round black bomb with a lit fuse
// Images/Gameplay/Boss/eye_glow              128x128  white-red radial glow (EyeGlow, flashes on hits)
// ---- weapons ----
// Images/Gameplay/Weapon/rocket              28x64    white rocket, red nose and fins, flame, nose up
// Images/Gameplay/Weapon/smoke_1 / smoke_2   48x48    fluffy white puffs (Dust1 / Dust2, tinted Color1 -> Color2)
// Images/Gameplay/Weapon/laser_beam          32x64    cyan beam cross-section, white core; uniform along y (stretch it)
// Images/Gameplay/Weapon/laser_hit           64x64    cyan-white glint (the blinking hit point)
// Images/Gameplay/Weapon/laser_hand          48x48    emitter glow at a laser arm's tip
// Images/Gameplay/Weapon/shield              256x256  translucent cyan bubble with honeycomb and highlight
// ---- effects (white, tinted by the effect) ----
// Images/Effect/spark                        32x32    four-point twinkle with halo
// Images/Effect/ring                         128x128  ring (burst rings, circular button press)
// Images/Effect/star                         64x64    rounded five-point star
// Images/Effect/circle / circle_small        64x64 / 16x16  filled discs
// Images/Effect/square                       32x32    rounded square
// Images/Effect/confetti                     16x24    confetti piece (Firework)
// Images/Effect/droplet                      32x40    droplet, tip up (blood)
// Images/Effect/dust                         64x64    soft puff (dust, BallBlur)
// Images/Effect/streak                       16x64    tapered streak, bright at the bottom (burst Line)
// Images/Effect/flash                        128x128  radial flash with soft rays (power-up)
// Images/Effect/snowflake                    32x32    six-armed flake (snow background)
// Images/Effect/explosion_0 .. explosion_5   128x128  explosion sheet: flash, fireball, smoke (20 frames/s)
// ---- user interface ----
// Images/UI/_button<colour>                  192x96   glossy button over a darker lip; 9-slice (44, 48, 44, 40);
//                                                     colours green, blue, orange, grey (disabled), red, purple
// Images/UI/button_round_<colour>            112x112  round icon button, same colours
// Images/UI/panel                            160x160  white dialog panel, navy outline, soft shadow; 9-slice (56, 60, 56, 56)
// Images/UI/panel_blue                       160x160  blue panel (cards, headers); 9-slice (56, 60, 56, 56)
// Images/UI/panel_inset                      96x96    light inset cell (calendar days, mission rows); 9-slice (32, 32, 32, 32)
// Images/UI/panel_dark                       96x64    translucent dark pill (HUD counters); 9-slice (32, 30, 32, 30)
// Images/UI/ribbon_blue / ribbon_orange      320x100  title banner with folded ends; 9-slice (90, 40, 90, 40)
// Images/UI/progress_frame                   256x48   dark rounded bar track; 9-slice (24, 24, 24, 24)
// Images/UI/progress_fill                    240x32   green glossy fill; 9-slice (16, 16, 16, 16)
// Images/UI/progress_fill_red / _yellow      240x32   red (boss) and yellow fills; 9-slice (16, 16, 16, 16)
// Images/UI/glow_frame                       208x128  soft yellow glow ring around a button (affordable upgrade); 9-slice (60, 60, 60, 60)
// Images/UI/rect_outline                     192x96   white rounded outline (rectangular button press); 9-slice (44, 40, 44, 40)
// Images/UI/slide_bar                        256x40   translucent track of the slide-to-shoot hint; 9-slice (20, 20, 20, 20)
// Images/UI/swoosh                           48x48    white trailing arc mark of the hint
// Images/UI/spinner                          64x64    loading spinner (rewarded video not ready)
// Images/UI/hand                             96x96    tutorial glove pointing up
// Images/UI/coin                             72x72    coin icon (counters, prices, flying coins)
// Images/UI/star / star_empty                96x96    gold star / empty star slot (rating)
// Images/UI/check                            96x96    green badge with a tick (claimed, done)
// Images/UI/cross                            96x96    red cross laid over a switched-off setting
// Images/UI/badge                            48x48    red notification dot with "!"
// Images/UI/_icon<name>                      96x96    white glyph with a soft shadow, for coloured buttons:
//   settings (gear), shop (cart), leaderboard (trophy), mission (clipboard), calendar, play, close,
//   sound_on, sound_off, music_on, music_off, vibrate_on, vibrate_off, video (camera), lock,
//   arrow_left, arrow_right, gift, speed (bolt), power (flame), survival (skull), level (flag),
//   home, retry, plus, star
// clang-format on
namespace content {

// Bump when any generator changes: a cache of drawn pictures keyed by path and this value
// stays valid (every picture is a pure function of its path).
inline constexpr int kArtVersion = 1;

// Every picture, in a fixed order (grouped by folder).
const ArtList& ArtEntries();
// The entry of `path`, or null.
const ArtEntry* FindArt(std::string_view path);
// Registers a lazy loader per path (a picture is drawn on its first Load), every picture's size
// (so that its sprite is handed out before the picture is drawn, Sprites::DeclareSize) and the
// sprite settings of the pictures that need other than the defaults.
void RegisterArt();
// The pictures the main menu shows on the game's first frame whatever the record holds, and
// the first cannon's (the background is drawn at random and made as the stage is built).
const std::vector<std::string>& FirstScreenPictures();
// Starts drawing the pictures at `paths`, in order, on a thread of its own, for a window, whose
// renderer takes long to start on the main thread; RegisterArt stops it (waiting for the
// picture being drawn) and registers those drawn as drawn. Before RegisterArt only: the
// drawing reads the resource registry, which RegisterArt writes. Nothing without threads (the
// page).
void DrawAhead(const std::vector<std::string>& paths);
// The picture at `path`: the loaded one when the path is registered (drawn and kept on
// first use), otherwise drawn into `scratch`. Generators that assemble other pictures use
// it, so a picture shared by several is drawn once.
const engine::Image& ArtPicture(const std::string& path, engine::Image& scratch);
// Draws every picture and writes it as <directory>/<path with '/' as '_'>.png, plus one
// contact sheet per folder when asked; returns the number of files written, -1 on failure.
int WriteArtPngs(const std::string& directory, bool contactSheets = true);

}  // namespace content
