/*
 * Folds the engine's world hash, the Hearth of the balls and bosses found, and the serialized
 * player record into one 64-bit value. The scratch buffers are static and so shared by all calls:
 * two threads must not hash at the same time.
 */
#include "replay/GameStateHash.h"

#include <vector>

#include "bosses/Boss.h"
#include "data/DataGameXml.h"
#include "data/Preference.h"
#include "engine/core/World.h"
#include "engine/replay/WorldHash.h"
#include "gameplay/Ball.h"

uint64_t GameStateHash::Of(const engine::World& world) {
    engine::StateHash hash;
    engine::HashWorld(world, hash);
    // Kept between calls: a check once a second allocates nothing once warm.
    static std::vector<Ball*> balls;
    static std::vector<Boss*> bosses;
    static Utf8StringWriter record;
    balls.clear();
    world.FindObjectsOfType(balls);
    for (const Ball* ball : balls) hash.Add(ball->Hearth);
    bosses.clear();
    world.FindObjectsOfType(bosses);
    for (const Boss* boss : bosses) hash.Add(boss->Hearth);
    record.Clear();
    DataGameXml::Write(Preference::Instance().DataGame, record);
    hash.Add(record.Text());
    return hash.value();
}
