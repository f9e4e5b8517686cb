/*
 * Registers the FOB shader class and defines its empty constructor and destructor.
 */
#include "Render/AFOBShader.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AFOBShader, TShader, 0, 1)

AFOBShader::AFOBShader() = default;

AFOBShader::~AFOBShader() = default;
