/*
 * Turns stream descriptions into property blocks and writes them as one property file.
 * MultiplexStreamBlock builds the keys of a single stream, and WriteMultiplexStreams gathers these
 * blocks, followed by the caller's other properties, in a single outer block.
 */
#include "Fixtures/MultiplexStreamWriter.h"

namespace fixtures {

PropertyNode MultiplexStreamBlock(const MultiplexStreamDesc& a_rStream)
{
  std::vector<std::pair<std::string, PropertyNode>> aKeys;
  aKeys.emplace_back("Name", PropertyNode::String(a_rStream.oName));
  aKeys.emplace_back("FSB", PropertyNode::String(a_rStream.oFSB));
  aKeys.emplace_back("ChannelCategories", PropertyNode::Strings(a_rStream.aCategories));
  if (!a_rStream.aPans.empty())
  {
    std::vector<PropertyNode> aPans;
    for (int32_t iPan : a_rStream.aPans) aPans.push_back(PropertyNode::Int(iPan));
    aKeys.emplace_back("ChannelPan", PropertyNode::Array(aPans));
  }
  if (!a_rStream.aMaxVolumes.empty()) aKeys.emplace_back("ChannelMaxVolumes", PropertyNode::Floats(a_rStream.aMaxVolumes));
  // Tests whether a value was given, not the value itself, so a Loop of false is still written.
  if (a_rStream.oLoop) aKeys.emplace_back("Loop", PropertyNode::Bool(*a_rStream.oLoop));
  if (a_rStream.oBufferSize) aKeys.emplace_back("StreamBufferSize", PropertyNode::Int(*a_rStream.oBufferSize));
  return PropertyNode::Block(aKeys);
}

std::vector<uint8_t> WriteMultiplexStreams(const std::vector<MultiplexStreamDesc>& a_rStreams,
                                           const std::vector<std::pair<std::string, PropertyNode>>& a_rOthers)
{
  std::vector<std::pair<std::string, PropertyNode>> aMain;
  // Every stream uses the same key, which a list of pairs can hold where a map could not; the
  // streams keep their order.
  for (const MultiplexStreamDesc& rStream : a_rStreams) aMain.emplace_back("MultiplexStream", MultiplexStreamBlock(rStream));
  for (const auto& rOther : a_rOthers) aMain.push_back(rOther);
  return PropertyTreeWriter::WriteFile(PropertyNode::Block(aMain));
}

}  // namespace fixtures
