/*
 * Defines the constructor and destructor of an abstract shader family.
 */
#include "Render/AStaticInstanceShader.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AStaticInstanceShader, TShader, 0, 1)

AStaticInstanceShader::AStaticInstanceShader() = default;

AStaticInstanceShader::~AStaticInstanceShader() = default;
