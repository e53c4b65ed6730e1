#include "game/GameManager.h"

void GameManager::Awake() {
    SingletonComponent<GameManager>::Awake();
}
