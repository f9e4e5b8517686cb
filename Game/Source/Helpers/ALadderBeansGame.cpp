#include "Helpers/ALadderBeansGame.h"

// h2 to h7 repeat one growth; h8 is the last stage's.
#define LADDER_BEANS_ROW(NUMBER, H0, H1, HMID, H8, NEAR, FAR) {NUMBER, {H0, H1, HMID, HMID, HMID, HMID, HMID, HMID, H8}, NEAR, FAR}

const ALadderBeansGame::PlantInfo ALadderBeansGame::ms_aPlantInfo[NUM_PLANTS] = {
    LADDER_BEANS_ROW(2, 0.7f, -0.9325f, -0.7325f, -0.7325f, 1.0f, 1.43f),
    LADDER_BEANS_ROW(3, 0.7f, -0.74f, -0.54f, -0.54f, 1.0f, 1.02f),
    LADDER_BEANS_ROW(4, 0.8f, -0.74625f, -0.44625f, -0.44625f, 0.87f, 0.87f),
    LADDER_BEANS_ROW(5, 0.7f, -0.81625f, -0.61625f, -0.61625f, 0.5f, 1.2f),
    LADDER_BEANS_ROW(6, 0.7f, -0.6125f, -0.4125f, -0.4625f, 0.5f, 1.0f),
    LADDER_BEANS_ROW(7, 0.7f, -0.71375f, -0.51375f, -0.51375f, 1.0f, 1.0f),
    LADDER_BEANS_ROW(8, 0.8f, -1.015f, -0.715f, -0.715f, 0.5f, 1.3f),
    LADDER_BEANS_ROW(9, 0.7f, -0.9525f, -0.7525f, -0.7525f, 0.5f, 1.4f),
};

#undef LADDER_BEANS_ROW
