/*
 * Holds the pointer behind Get and the fallback it returns while no model-view service is set; the
 * fallback makes no views and ignores whatever view or model it is passed.
 */
#include "Services/AModelViewService.h"

using namespace Vorlen;

AModelViewService* AModelViewService::ms_pService = TNULL;

namespace services {

class ASilentModelViews : public AModelViewService
{
public:
  AGUI2ModelRenderer* CreateModelView(TFLOAT) override { return TNULL; }
  void DestroyModelView(AGUI2ModelRenderer*) override {}
  TINT32 GetModelViewCount(const AGUI2ModelRenderer*) const override { return 0; }
  void AddModelToView(AGUI2ModelRenderer*, AAnimatableObject*) override {}
  void RemoveModelFromView(AGUI2ModelRenderer*, AAnimatableObject*) override {}
  void ResetModelView(AGUI2ModelRenderer*, TFLOAT, const TVector4&) override {}
  void ShowModelView(AGUI2ModelRenderer*, TBOOL) override {}
};

}  // namespace services

AModelViewService::~AModelViewService()
{
  // Clears the pointer only when it still names this object, so destroying a service already
  // replaced through Set leaves its successor registered.
  if (ms_pService == this) ms_pService = TNULL;
}

AModelViewService& AModelViewService::Silent()
{
  static services::ASilentModelViews s_oSilent;
  return s_oSilent;
}
