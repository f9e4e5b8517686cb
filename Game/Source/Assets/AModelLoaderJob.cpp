/*
 * Keeps the model object and its file apart until the read ends. RunJob returns TFALSE while
 * reading; after that it either passes the file to the model or deletes both, and a managed model,
 * if one was given, is told in either case.
 */
#include "Assets/AModelLoaderJob.h"

#include "Render/TManagedModel.h"
#include "Render/TModel.h"
#include "Render/TRenderInterface.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

void AModelLoaderJob::Init(TManagedModel* a_pManagedModel, TKVZ* a_pKVZ, const char* a_szFileName, TBOOL a_bCancellable)
{
  AKVZLoaderJob::Init(a_pKVZ, a_szFileName);
  m_pManagedModel = a_pManagedModel;
  m_pModel = TNULL;
  m_bCancellable = a_bCancellable;
}

void AModelLoaderJob::BeginJob()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  // Without a renderer there is no model, and RunJob then takes its failure branch even when the
  // file was read.
  m_pModel = pRenderer ? pRenderer->CreateModelZMVFile(GetFileName(), TFALSE) : TNULL;
  TASSERT(m_pModel != TNULL);
  StartRead();
}

TBOOL AModelLoaderJob::RunJob()
{
  if (!IsReadDone()) return TFALSE;

  TKVZ* pKVZ = GetKVZ();
  if (m_pModel && HasLoaded())
  {
    m_pModel->LoadKVZ(pKVZ);
  }
  else
  {
    TUtil::Log(TUtil::LogType_Error, "AModelLoaderJob: the model '%s' could not be loaded\n", GetFileName());
    if (m_pModel) m_pModel->Delete();
    m_pModel = TNULL;
    delete pKVZ;
    // The stream job is emptied because its file has just been deleted.
    m_oStreamJob.Init(TNULL, TNULL);
  }
  if (m_pManagedModel) m_pManagedModel->SetModel(m_pModel);
  return TTRUE;
}

TBOOL AModelLoaderJob::CancelJob()
{
  if (!m_bCancellable) return TFALSE;
  if (TKVZ* pKVZ = GetKVZ())
  {
    delete pKVZ;
    m_oStreamJob.Init(TNULL, TNULL);
  }
  return TTRUE;
}
