// The path search's table: one entry per area index (550, the most a
// network holds) and the open list of the entries to expand, sorted by f,
// smallest first. One table serves every network; it is made before the
// game runs and belongs to the thread that made it (the main thread), and
// one search must end before the next begins.
#pragma once

#include <thread>

#include "Core/Types.h"
#include "Vorlen/TGenericDList.h"

struct AInteriorSearchNode : public Vorlen::TGenericDList::TNode
{
  enum State : Vorlen::TINT32
  {
    STATE_UNVISITED = 0,
    STATE_OPEN = 1,
    STATE_CLOSED = 2,
  };

  Vorlen::TINT32 m_iArea;
  // -1 for none.
  Vorlen::TINT32 m_iParent;
  Vorlen::TINT32 m_iState;
  // Cost of the best route from the start, estimate of the rest, their sum.
  Vorlen::TFLOAT m_fG;
  Vorlen::TFLOAT m_fH;
  Vorlen::TFLOAT m_fF;
};

class AInteriorSearchTable
{
public:
  static constexpr Vorlen::TINT32 NUM_NODES = 550;

  AInteriorSearchTable();
  AInteriorSearchTable(const AInteriorSearchTable&) = delete;
  AInteriorSearchTable& operator=(const AInteriorSearchTable&) = delete;

  // The one table; null, reported, on another thread than its own or while
  // a search runs. End gives it back.
  static AInteriorSearchTable* Begin();
  static void End(AInteriorSearchTable* a_pTable);

  // Every entry unvisited, the open list empty.
  void Reset();
  void Open(Vorlen::TINT32 a_iArea, Vorlen::TFLOAT a_fEstimate);
  // The first open entry, now closed; null when none is open.
  AInteriorSearchNode* Pop();
  // A link from a_iParent reaches a_iArea with cost g and estimate h: an
  // unvisited entry, or one for which g is better, takes them and is
  // opened (an open one keeps its place in the list).
  void Relax(Vorlen::TINT32 a_iArea, Vorlen::TINT32 a_iParent, Vorlen::TFLOAT a_fG, Vorlen::TFLOAT a_fH);
  AInteriorSearchNode& GetNode(Vorlen::TINT32 a_iArea) { return m_aNodes[a_iArea]; }

private:
  void InsertOpen(AInteriorSearchNode* a_pNode);

  AInteriorSearchNode m_aNodes[NUM_NODES];
  Vorlen::TGenericDList m_oOpen;
  std::thread::id m_oOwner;
  Vorlen::TBOOL m_bInUse;
};
