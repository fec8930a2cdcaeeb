// Joins the names only; the folder need not exist.
std::string lexicon_folder(const std::string& program_folder) {
    const std::filesystem::path beside = std::filesystem::path(program_folder) / "lexicons";
    return beside.string();
}
