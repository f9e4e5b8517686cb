// A job that reads a model's resource file on the loader thread, then builds
// the model on the main thread and gives it to a managed model (a model node
// of a terrain section). A cancellable job that is dropped deletes its file.
#pragma once

#include "Assets/AKVZLoaderJob.h"

namespace Vorlen {
class TManagedModel;
class TModel;
}

class AModelLoaderJob : public AKVZLoaderJob
{
public:
  AModelLoaderJob() : m_pManagedModel(TNULL), m_pModel(TNULL), m_bCancellable(TFALSE) {}

  // The job owns a_pKVZ (made with new) from now on: the model takes it, or
  // the job deletes it.
  void Init(Vorlen::TManagedModel* a_pManagedModel, Vorlen::TKVZ* a_pKVZ, const char* a_szFileName, Vorlen::TBOOL a_bCancellable);

  // Makes the model object for the file name, then starts the read.
  void BeginJob() override;
  // Once read: the model takes the file and builds itself, and the managed
  // model receives it. A file that could not be read gives the managed model
  // no model (logged).
  Vorlen::TBOOL RunJob() override;
  Vorlen::TBOOL CancelJob() override;

  Vorlen::TModel* GetModel() const { return m_pModel; }
  Vorlen::TBOOL IsCancellable() const { return m_bCancellable; }

private:
  Vorlen::TManagedModel* m_pManagedModel;
  Vorlen::TModel* m_pModel;
  Vorlen::TBOOL m_bCancellable;
};
